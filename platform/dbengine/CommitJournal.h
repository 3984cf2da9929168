// The commit record of a database's transactions over several stores: each
// such transaction is written here and synced before the first of its stores
// commits, and repeated at the next open on every store that missed it.
// Emptied, the file keeps its size and the next records are written over the
// old ones from its start, so that a record's flush flushes data alone (a
// file that grows also has its size flushed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::dbengine {

class CommitJournal {
public:
    // One store's part: the data file, the store's identity and the number
    // of its last journalled transaction (the state the writes were made
    // on), and the writes as a store write log. The first part of a store
    // after a checkpoint also carries its base (see Store::TakeBase): the
    // meta page the store is rolled back to at the next open, before the
    // journal is repeated on it.
    struct Entry {
        std::string file;
        std::string identity;
        uint64_t prevSeq = 0;
        std::string log;
        std::string base;  // empty: none
        uint64_t baseRootSum = 0;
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

    // Appends one record and syncs it; false (with a text) on an I/O error
    // and, after one (or a failed Reset), until a Reset succeeds.
    bool Append(const Record& record, std::string& error);
    // Drops every record (all are in their stores and synced there), on the
    // disk before it answers true: a record that came back later could roll
    // a store back to its base.
    bool Reset();
    bool ResetOwed() const { return resetOwed_; }
    // The bytes the journal's records take.
    uint64_t Size() const { return end_ - start_; }
    const std::string& Path() const { return path_; }

    // The whole records of a journal file in the order written; a torn or
    // damaged record ends the list (it was never acted on).
    static std::vector<Record> ReadAll(const std::string& path);

private:
    bool OpenFile(std::string& error);
    bool WriteHeader(uint64_t epoch);
    std::string path_;
    int folderFd_;
    int fd_ = -1;
    uint64_t start_ = 0;     // where the records begin
    uint64_t end_ = 0;       // where the next record goes
    uint64_t fileSize_ = 0;  // bytes the file holds
    uint64_t epoch_ = 0;     // of the records counted now (0: the file has no header yet)
    bool resetOwed_ = false;
};

}  // namespace platform::dbengine
