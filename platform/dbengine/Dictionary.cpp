/*
 * Builds the schema of a database in memory, checks it and turns it to and from the line-based
 * text kept beside the data. The Add calls only collect declarations, mistakes included; Validate
 * then judges them and works out the layout of the key values, so it has to run before those
 * layouts are used. FromText feeds the parsed lines through the same Add calls and ends in
 * Validate, which holds a dictionary read from disk to the same rules as one declared in code.
 * Lookups go from a number through a map to a position in the matching vector.
 */
#include "platform/dbengine/Dictionary.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace platform::dbengine {
namespace {

// FromText compares the first line with this as a whole, so changing it makes dictionary files
// already written unreadable.
const char kMagic[] = "vran-dbd 1";

struct TypeName {
    FieldType type;
    const char* name;
};
// One table serves both directions, so what TypeText writes TypeFromText reads back. A new
// FieldType needs a row here, or it would be written as "bytes".
const TypeName kTypeNames[] = {
    {FieldType::Text, "text"},     {FieldType::Int16, "int16"},   {FieldType::Int32, "int32"},
    {FieldType::UInt8, "uint8"},   {FieldType::Double, "double"}, {FieldType::Bytes, "bytes"},
};

const char* TypeText(FieldType t) {
    for (const auto& n : kTypeNames)
        if (n.type == t) return n.name;
    return "bytes";
}

// Leaves out untouched for an unknown name, so the caller may read it only after a true answer.
bool TypeFromText(const std::string& s, FieldType& out) {
    for (const auto& n : kTypeNames)
        if (s == n.name) {
            out = n.type;
            return true;
        }
    return false;
}

// The boundary a part of this type starts on inside a key value. Validate pads to it, which lets a
// value have the layout of an ordinary struct.
uint32_t Alignment(FieldType t) {
    switch (t) {
        case FieldType::Int16: return 2;
        case FieldType::Int32: return 4;
        case FieldType::Double: return 8;
        default: return 1;
    }
}

// 0 means the type has no width of its own: Text and Bytes take the size the field declares, the
// others must match exactly.
uint32_t FixedSize(FieldType t) {
    switch (t) {
        case FieldType::Int16: return 2;
        case FieldType::Int32: return 4;
        case FieldType::UInt8: return 1;
        case FieldType::Double: return 8;
        default: return 0;
    }
}

// Names go into a whitespace-separated text file, so they may not hold blanks.
bool IsToken(const std::string& s) {
    if (s.empty() || s.size() > 200) return false;
    // Unsigned, so that bytes from 0x80 up (UTF-8 names) pass; as negative signed chars they would
    // fall under the blank test.
    for (unsigned char c : s)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

}  // namespace

Dictionary& Dictionary::AddDataFile(int16_t number, const std::string& name, Durability durability) {
    // emplace keeps the first position of a number while the vector still takes the repeat, which
    // is how Validate gets to see a duplicate and refuse it. size() is read before push_back, when
    // it equals the index of the new entry.
    fileAt_.emplace(number, files_.size());
    files_.push_back(FileDef{number, name, false, durability});
    return *this;
}

Dictionary& Dictionary::AddKeyFile(int16_t number, const std::string& name) {
    fileAt_.emplace(number, files_.size());
    files_.push_back(FileDef{number, name, true, Durability::MetaNoSync});
    return *this;
}

Dictionary& Dictionary::AddRecord(int32_t type, uint32_t size, int16_t dataFile) {
    RecordDef r;
    r.type = type;
    r.size = size;
    r.dataFile = dataFile;
    recordAt_.emplace(type, records_.size());
    records_.push_back(r);
    return *this;
}

Dictionary& Dictionary::AddField(int32_t recordType, const std::string& name, uint32_t offset, FieldType type,
                                 uint32_t size) {
    // Fields attach to a record already declared, so AddRecord has to come before its AddField
    // calls.
    if (auto at = recordAt_.find(recordType); at != recordAt_.end()) {
        records_[at->second].fields.push_back(FieldDef{name, offset, type, size});
        return *this;
    }
    // An unknown record type is reported by Validate through a placeholder.
    RecordDef r;
    // The placeholder keeps size 0, which Validate refuses. A later AddRecord of the same type
    // does not repair it, because recordAt_ goes on pointing here.
    r.type = recordType;
    r.fields.push_back(FieldDef{name, offset, type, size});
    recordAt_.emplace(recordType, records_.size());
    records_.push_back(r);
    return *this;
}

Dictionary& Dictionary::AddKey(int32_t number, int32_t recordType, int16_t keyFile, bool unique,
                               const std::vector<std::string>& fields) {
    // Field names are stored unresolved; parts, valueSize and encodedSize stay empty until
    // Validate looks the names up.
    KeyDef k;
    k.number = number;
    k.recordType = recordType;
    k.keyFile = keyFile;
    k.unique = unique;
    k.fields = fields;
    keyAt_.emplace(number, keys_.size());
    keys_.push_back(k);
    return *this;
}

// The pointer leads into files_, so a later Add call that grows the vector can leave it dangling.
// FindRecord and FindKey answer with the same kind of pointer.
const FileDef* Dictionary::FindFile(int16_t number) const {
    int i = FileIndex(number);
    return i < 0 ? nullptr : &files_[i];
}

int Dictionary::FileIndex(int16_t number) const {
    auto at = fileAt_.find(number);
    return at == fileAt_.end() ? -1 : static_cast<int>(at->second);
}

const RecordDef* Dictionary::FindRecord(int32_t type) const {
    auto at = recordAt_.find(type);
    return at == recordAt_.end() ? nullptr : &records_[at->second];
}

const KeyDef* Dictionary::FindKey(int32_t number) const {
    auto at = keyAt_.find(number);
    return at == keyAt_.end() ? nullptr : &keys_[at->second];
}

// Goes through files, then records, then keys, since each stage looks up what an earlier one has
// checked, and stops at the first problem. It is not const because it writes the key layouts into
// keys_.
bool Dictionary::Validate(std::string& error) {
    std::set<int> fileNumbers;
    std::set<std::string> fileNames;
    for (const auto& f : files_) {
        if (f.number < 0 || !fileNumbers.insert(f.number).second) {
            error = "bad or repeated file number " + std::to_string(f.number);
            return false;
        }
        // Compared in lower case, so "Data" and "data" count as a repeat; where case is ignored
        // they would name the same file.
        std::string lower = f.name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (!IsToken(f.name) || f.name.find('/') != std::string::npos || f.name.find('\\') != std::string::npos ||
            f.name == "." || f.name == ".." || !fileNames.insert(lower).second) {
            error = "bad or repeated file name '" + f.name + "'";
            return false;
        }
    }
    std::set<int> types;
    for (const auto& r : records_) {
        const FileDef* f = FindFile(r.dataFile);
        // Types start at 10000, which leaves 0 free to mean "no current record", as d_trabort uses
        // it.
        if (r.type < 10000 || !types.insert(r.type).second || r.size == 0 || !f || f->isKey) {
            error = "bad record type " + std::to_string(r.type);
            return false;
        }
        if (r.size > kMaxRecordSize) {
            error = "record " + std::to_string(r.type) + " has " + std::to_string(r.size) +
                    " bytes, more than the engine's " + std::to_string(kMaxRecordSize);
            return false;
        }
        std::set<std::string> names;
        for (const auto& fd : r.fields) {
            uint32_t fixed = FixedSize(fd.type);
            // The end of the field is summed in 64 bits because 32 could wrap: offset 4294967292
            // plus size 4 would come out as 0 and pass as lying inside the record.
            if (!IsToken(fd.name) || !names.insert(fd.name).second || fd.size == 0 ||
                (fixed && fd.size != fixed) || fd.offset + uint64_t(fd.size) > r.size) {
                error = "bad field '" + fd.name + "' of record " + std::to_string(r.type);
                return false;
            }
        }
    }
    std::set<int> keyNumbers;
    std::map<int, int> keyFileData;  // a key file's keys all index records of one data file
    for (auto& k : keys_) {
        const RecordDef* r = FindRecord(k.recordType);
        const FileDef* f = FindFile(k.keyFile);
        if (!keyNumbers.insert(k.number).second || !r || !f || !f->isKey || k.fields.empty()) {
            error = "bad key " + std::to_string(k.number);
            return false;
        }
        // The first key seen on a key file fixes its data file and later keys must agree.
        // d_initfile relies on this: it takes the data file from the first key alone and rebuilds
        // all of them there.
        auto [it, fresh] = keyFileData.emplace(k.keyFile, r->dataFile);
        if (!fresh && it->second != r->dataFile) {
            error = "key file " + std::to_string(k.keyFile) + " spans two data files";
            return false;
        }
        // Cleared so that a second Validate does not append the parts again.
        k.parts.clear();
        // pos follows the padded value, enc the bare bytes. For an Int16 followed by an Int32, the
        // Int16 sits at 0, pos 2 is rounded up to (2 + 3) / 4 * 4 = 4 and the Int32 ends at 8:
        // valueSize 8, encodedSize 6.
        uint32_t pos = 0, maxAlign = 1, enc = 0;
        for (const auto& name : k.fields) {
            auto it = std::find_if(r->fields.begin(), r->fields.end(), [&](const FieldDef& fd) { return fd.name == name; });
            if (it == r->fields.end()) {
                error = "key " + std::to_string(k.number) + " names unknown field '" + name + "'";
                return false;
            }
            uint32_t a = Alignment(it->type);
            maxAlign = std::max(maxAlign, a);
            pos = (pos + a - 1) / a * a;
            k.parts.push_back(KeyPart{it->offset, pos, it->type, it->size});
            pos += it->size;
            enc += it->size;
        }
        // Padding at the end, as in a struct: an Int32 followed by an Int16 ends at 6 and is
        // rounded up to 8.
        k.valueSize = (pos + maxAlign - 1) / maxAlign * maxAlign;
        k.encodedSize = enc;
        // An encoded width of 492 still passes, 493 does not.
        if (enc + 8 > kMaxKeyBytes) {  // the record id is appended
            error = "key " + std::to_string(k.number) + " is too long";
            return false;
        }
    }
    return true;
}

// Gives, for example, "key 1002 10001 5 unique name". It is both the dictionary line FromText
// parses and the key's identity, so a change of wording or order touches both.
std::string Dictionary::KeySignature(const KeyDef& k) {
    std::ostringstream os;
    os << "key " << k.number << ' ' << k.recordType << ' ' << k.keyFile << ' ' << (k.unique ? "unique" : "dup");
    for (const auto& f : k.fields) os << ' ' << f;
    return os.str();
}

// Each record is written before its fields, because FromText refuses a field whose record it has
// not met yet.
std::string Dictionary::ToText() const {
    std::ostringstream os;
    os << kMagic << '\n';
    for (const auto& f : files_) {
        if (f.isKey)
            os << "file " << f.number << " key " << f.name << '\n';
        else
            os << "file " << f.number << " data " << f.name << ' '
               << (f.durability == Durability::Synced ? "synced" : "metanosync") << '\n';
    }
    for (const auto& r : records_) {
        os << "record " << r.type << ' ' << r.size << ' ' << r.dataFile << '\n';
        for (const auto& fd : r.fields)
            os << "field " << r.type << ' ' << fd.name << ' ' << fd.offset << ' ' << TypeText(fd.type) << ' '
               << fd.size << '\n';
    }
    for (const auto& k : keys_) os << KeySignature(k) << '\n';
    os << "end\n";
    return os.str();
}

bool Dictionary::FromText(const std::string& text, Dictionary& out, std::string& error) {
    // Filled locally and moved to out only at the end, so a failure leaves the caller's dictionary
    // as it was.
    Dictionary d;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kMagic) {
        error = "not a dictionary";
        return false;
    }
    bool ended = false;
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string word;
        if (!(ls >> word)) continue;
        bool ok = true;
        if (word == "end") {
            ended = true;
            break;
        } else if (word == "file") {
            // Read as int and range-checked before the cast: 65537 would otherwise turn into file
            // 1.
            int num = 0;
            std::string kind, name, dur;
            ok = static_cast<bool>(ls >> num >> kind >> name) && num >= 0 && num <= 32767;
            if (ok && kind == "key") {
                d.AddKeyFile(static_cast<int16_t>(num), name);
            } else if (ok && kind == "data" && (ls >> dur) && (dur == "synced" || dur == "metanosync")) {
                d.AddDataFile(static_cast<int16_t>(num), name,
                              dur == "synced" ? Durability::Synced : Durability::MetaNoSync);
            } else {
                ok = false;
            }
        } else if (word == "record") {
            int32_t type = 0;
            uint32_t size = 0;
            int file = 0;
            ok = static_cast<bool>(ls >> type >> size >> file) && file >= 0 && file <= 32767;
            if (ok) d.AddRecord(type, size, static_cast<int16_t>(file));
        } else if (word == "field") {
            int32_t type = 0;
            uint32_t offset = 0, size = 0;
            std::string name, kind;
            FieldType ft;
            ok = static_cast<bool>(ls >> type >> name >> offset >> kind >> size) && TypeFromText(kind, ft) &&
                 d.FindRecord(type) != nullptr;
            if (ok) d.AddField(type, name, offset, ft, size);
        } else if (word == "key") {
            int32_t num = 0, type = 0;
            int file = 0;
            std::string uniq, f;
            std::vector<std::string> fields;
            ok = static_cast<bool>(ls >> num >> type >> file >> uniq) && (uniq == "unique" || uniq == "dup") &&
                 file >= 0 && file <= 32767;
            while (ok && (ls >> f)) fields.push_back(f);
            // A key line without field names gets this far with an empty list and is refused by
            // Validate.
            if (ok) d.AddKey(num, type, static_cast<int16_t>(file), uniq == "unique", fields);
        } else {
            ok = false;
        }
        if (!ok) {
            error = "dictionary line " + std::to_string(lineNo) + " not understood";
            return false;
        }
    }
    if (!ended) {
        error = "dictionary is cut short";
        return false;
    }
    if (!d.Validate(error)) return false;
    out = std::move(d);
    return true;
}

bool Dictionary::WriteFile(const std::string& nativePath, std::string& error) const {
    // Written beside the target and renamed over it, so a failed write leaves the existing
    // dictionary in place. The inner block closes the stream before the rename.
    std::string tmp = nativePath + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << ToText();
        // Pushes the buffered bytes out now, so that a full disk shows in the test of f below.
        f.flush();
        if (!f) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    if (std::rename(tmp.c_str(), nativePath.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = "cannot write " + nativePath;
        return false;
    }
    return true;
}

bool Dictionary::ReadFile(const std::string& nativePath, Dictionary& out, std::string& error) {
    std::ifstream f(nativePath, std::ios::binary | std::ios::ate);
    if (!f) {
        error = "cannot read " + nativePath;
        return false;
    }
    const std::streamoff size = f.tellg();
    // Checked before the string is allocated, so an oversized file costs no memory. A failed tellg
    // gives -1 and ends here too.
    if (size < 0 || static_cast<uint64_t>(size) > kMaxDictionaryFile) {
        error = nativePath + " is no dictionary: " + std::to_string(size) + " bytes";
        return false;
    }
    f.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    if (!f.read(text.data(), size)) {
        error = "cannot read " + nativePath;
        return false;
    }
    return FromText(text, out, error);
}

}  // namespace platform::dbengine
