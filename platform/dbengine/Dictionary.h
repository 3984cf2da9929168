// The schema of a navigational database: numbered record types of fixed size,
// their typed fields, keys over those fields and the files they live in.
// Declared in code, stored beside the data as "<name>.dbd" in a text format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::dbengine {

// The engine's limits, which a dictionary (declared or read from a file) must
// keep: a record's size, a key's encoded width with the record id the store
// appends, and the size of a dictionary file.
constexpr uint32_t kMaxRecordSize = 64 * 1024;
constexpr uint32_t kMaxKeyBytes = 500;
constexpr size_t kMaxDictionaryFile = 1024 * 1024;

enum class FieldType : uint8_t {
    Text,    // NUL-terminated within its width, compared as unsigned bytes
    Int16,   // signed
    Int32,   // signed
    UInt8,   // unsigned
    Double,  // IEEE 754, compared numerically
    Bytes,   // raw block, compared as unsigned bytes
};

// How a data file's commits reach the disk.
enum class Durability : uint8_t {
    Synced,      // data and meta page flushed at every commit
    MetaNoSync,  // data flushed, meta page left to the next commit (never unsafe NOSYNC)
};

struct FieldDef {
    std::string name;
    uint32_t offset = 0;
    FieldType type = FieldType::Bytes;
    uint32_t size = 0;
};

struct RecordDef {
    int32_t type = 0;  // record-type number, from 10000
    uint32_t size = 0;
    int16_t dataFile = -1;
    std::vector<FieldDef> fields;
};

// One component of a key value: where it sits in the record and in the value.
struct KeyPart {
    uint32_t recordOffset = 0;
    uint32_t valueOffset = 0;
    FieldType type = FieldType::Bytes;
    uint32_t size = 0;
};

struct KeyDef {
    int32_t number = 0;  // record index x 1000 + field number
    int32_t recordType = 0;
    int16_t keyFile = -1;
    bool unique = false;
    std::vector<std::string> fields;  // field names in key order
    // Filled by Dictionary::Validate:
    std::vector<KeyPart> parts;
    uint32_t valueSize = 0;    // laid out at natural alignment, like a struct
    uint32_t encodedSize = 0;  // order-preserving bytes, without the record id
};

struct FileDef {
    int16_t number = -1;
    std::string name;
    bool isKey = false;
    Durability durability = Durability::MetaNoSync;
};

class Dictionary {
public:
    Dictionary& AddDataFile(int16_t number, const std::string& name, Durability durability);
    Dictionary& AddKeyFile(int16_t number, const std::string& name);
    Dictionary& AddRecord(int32_t type, uint32_t size, int16_t dataFile);
    Dictionary& AddField(int32_t recordType, const std::string& name, uint32_t offset, FieldType type,
                         uint32_t size);
    Dictionary& AddKey(int32_t number, int32_t recordType, int16_t keyFile, bool unique,
                       const std::vector<std::string>& fields);

    // Checks every reference and the engine's limits and computes the key
    // layouts; false with a reason.
    bool Validate(std::string& error);

    std::string ToText() const;
    static bool FromText(const std::string& text, Dictionary& out, std::string& error);
    bool WriteFile(const std::string& nativePath, std::string& error) const;
    static bool ReadFile(const std::string& nativePath, Dictionary& out, std::string& error);

    const std::vector<FileDef>& Files() const { return files_; }
    const std::vector<RecordDef>& Records() const { return records_; }
    const std::vector<KeyDef>& Keys() const { return keys_; }

    const FileDef* FindFile(int16_t number) const;
    const RecordDef* FindRecord(int32_t type) const;
    const KeyDef* FindKey(int32_t number) const;
    // Index into Files() of a file number; -1 when unknown.
    int FileIndex(int16_t number) const;

    // The text that identifies a key's definition in its descriptor and store.
    static std::string KeySignature(const KeyDef& key);

private:
    std::vector<FileDef> files_;
    std::vector<RecordDef> records_;
    std::vector<KeyDef> keys_;
    // Where each number is first declared: every engine call looks its record
    // type or key up.
    std::unordered_map<int16_t, size_t> fileAt_;
    std::unordered_map<int32_t, size_t> recordAt_;
    std::unordered_map<int32_t, size_t> keyAt_;
};

}  // namespace platform::dbengine
