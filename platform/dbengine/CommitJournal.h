// The commit record of a database's transactions over several stores: each
// such transaction is written here and synced before the first of its stores
// commits, and repeated at the next open on every store that missed it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::dbengine {

class CommitJournal {
public:
    // One store's part: the data file, the store's identity and the number
    // of its last transaction over several stores (the state the writes
    // were made on), and the writes as a store write log.
    struct Entry {
        std::string file;
        std::string identity;
        uint64_t prevSeq = 0;
        std::string log;
    };
    struct Record {
        uint64_t seq = 0;
        std::vector<Entry> entries;
    };

    // folderFd: the database folder, synced once the journal file is made.
    CommitJournal(std::string path, int folderFd) : path_(std::move(path)), folderFd_(folderFd) {}
    ~CommitJournal();
    CommitJournal(const CommitJournal&) = delete;
    CommitJournal& operator=(const CommitJournal&) = delete;

    // Appends one record and syncs it; false (with a text) on an I/O error.
    bool Append(const Record& record, std::string& error);
    // Drops every record: all are in their stores and synced there.
    void Reset();
    uint64_t Size() const { return size_; }
    const std::string& Path() const { return path_; }

    // The whole records of a journal file in the order written; a torn or
    // damaged record ends the list (it was never acted on).
    static std::vector<Record> ReadAll(const std::string& path);

private:
    bool OpenFile(std::string& error);
    std::string path_;
    int folderFd_;
    int fd_ = -1;
    uint64_t size_ = 0;
};

}  // namespace platform::dbengine
