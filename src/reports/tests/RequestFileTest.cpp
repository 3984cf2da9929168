// The request files: their images as stored, their load with and without the
// user's and the shared file, and the update a finished report makes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sys/FileSystem.h"
#include "reports/CRRQData.h"
#include "reports/tests/ReportTestSupport.h"

namespace {

using reporttest::FakeReportHost;

std::vector<uint8_t> ReadAll(const std::string& path) {
    platform::CrtFilePtr f(platform::OpenFile(path, platform::kFileRead));
    if (!f) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(platform::FLength(f.get())));
    platform::FRead(bytes.data(), 1, bytes.size(), f.get());
    return bytes;
}
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    platform::CreateFolderTree(path.substr(0, path.find_last_of('\\')));
    platform::CrtFilePtr f(platform::OpenFile(path, platform::kFileWrite | platform::kFileCreate |
                                                        platform::kFileTruncate));
    ASSERT_TRUE(f);
    platform::FWrite(bytes.data(), 1, bytes.size(), f.get());
}
int32_t Int32At(const std::vector<uint8_t>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}

class RequestFiles : public ::testing::Test {
protected:
    FakeReportHost host;
};

TEST_F(RequestFiles, UserSevenOfMarketOneHasItsFileInTheDerivativesFolder) {
    host.userId[1] = 7;
    CFORRQData data;
    EXPECT_EQ(data.GetRequestPath(1), "R:\\VranCDData-QWX\\CDReports\\TRPT00007.RRQ");
    EXPECT_EQ(data.GetSharedRequestPath(1, 1), "R:\\VranCDData-QWX\\CDReports\\TRPT00000.RRQ");
    EXPECT_EQ(data.GetRequestPath(3), "");
}

// A user without a request file gets one: every entry fresh, titles cut to
// twelve characters without a terminator; the images are 1564 and 2164 bytes.
TEST_F(RequestFiles, AFirstLoadWritesTheFreshImage) {
    struct Market {
        CRRQData* data;
        size_t size, entry, title, time, flag;
        std::vector<std::string> titles;
    };
    CCMRRQData cm;
    CFORRQData fo;
    host.userId[0] = host.userId[1] = 42;
    const Market markets[] = {
        {&cm, 1564, 52, 23, 44, 48, {"OPEN ORDERS", "ORDER LOG", "TRADES DONE ", "MARKET STATI", "MARKET INDIC"}},
        {&fo, 2164, 72, 42, 64, 68,
         {"OPEN ORDERS", "ORDER LOG", "TRADES DONE ", "MARKET STATI", "SPREAD ORDER", "SPREAD TRADE",
          "MARKET INDIC", "SPREAD MARKE"}},
    };
    for (const Market& m : markets) {
        ASSERT_EQ(m.data->Load(), 1);
        const std::vector<uint8_t> image = ReadAll(m.data->GetRequestPath(m.data->m_Market));
        ASSERT_EQ(image.size(), m.size);
        EXPECT_EQ(image[0] | image[1] << 8, static_cast<int>(m.titles.size()));
        EXPECT_EQ(image[2] | image[3], 0);
        for (size_t i = 0; i < 30; ++i) {
            const size_t at = 4 + i * m.entry;
            if (i >= m.titles.size()) {
                EXPECT_EQ(std::vector<uint8_t>(image.begin() + at, image.begin() + at + m.entry),
                          std::vector<uint8_t>(m.entry, 0)) << i;
                continue;
            }
            EXPECT_EQ(image[at + 1], i + 1);
            EXPECT_EQ(image[at + 5], '1');
            std::string title(reinterpret_cast<const char*>(&image[at + m.title]), 12);
            EXPECT_EQ(title, m.titles[i] + std::string(12 - m.titles[i].size(), '\0')) << i;
            EXPECT_EQ(image[at + m.title + 12], 0);
            EXPECT_EQ(Int32At(image, at + m.time), 0);
            EXPECT_EQ(Int32At(image, at + m.flag), 1);
        }
        // The entry still gives the full title, and no time without a report.
        RRQ_ENTRY_TEXTS texts;
        m.data->GetEntry(texts, 2);
        EXPECT_STREQ(texts.title, "TRADES DONE TODAY");
        EXPECT_STREQ(texts.copies, "1");
        EXPECT_STREQ(texts.date, "");
        EXPECT_EQ(texts.copiesValue, 1);
    }
    EXPECT_EQ(cm.m_Loaded, 1);
}

TEST_F(RequestFiles, AnUpdateRecordsTheReportTimeAndKeepsTheCopies) {
    host.userId[1] = 1001;
    CFORRQData data;
    ASSERT_EQ(data.Load(), 1);
    data.SetCopies(2, '3');
    ASSERT_EQ(data.RewriteRequestFile(), 1);
    ASSERT_EQ(UpdateRequestFile(1, 1001, 3, 1500000000), 1);
    CFORRQData again;
    ASSERT_EQ(again.Load(), 1);
    RRQ_ENTRY_TEXTS texts;
    again.GetEntry(texts, 2);
    EXPECT_STREQ(texts.copies, "3");
    EXPECT_EQ(texts.copiesValue, 3);
    EXPECT_STRNE(texts.date, "");
    EXPECT_EQ(std::strlen(texts.time), 8u);
    EXPECT_FALSE(platform::FileExists("R:\\VranCDData-QWX\\CDReports\\temp.rrq"));
    // A report number the market does not have changes nothing.
    EXPECT_EQ(UpdateRequestFile(1, 1001, 9, 1), 0);
    // A user without a file gets a fresh one with the time set.
    ASSERT_EQ(UpdateRequestFile(0, 5, 2, 77), 1);
    const std::vector<uint8_t> image = ReadAll("R:\\KorvexData-QWX\\CMReports\\TRPT00005.RRQ");
    ASSERT_EQ(image.size(), 1564u);
    EXPECT_EQ(Int32At(image, 4 + 52 + 44), 77);
    EXPECT_EQ(image[4 + 5], '1');
}

// What a stored file may hold and the image may not: a short file, a count
// past the slots, a copies byte that is no digit.
TEST_F(RequestFiles, AStoredImageIsReadOnlyAsFarAsItMakesSense) {
    host.userId[0] = 9;
    CCMRRQData data;
    data.ResetEntries();  // the image holds every title before the load
    std::vector<uint8_t> stored(100, 0);
    stored[0] = 200;              // the count
    stored[4 + 1] = 1;
    stored[4 + 5] = 'x';          // not a digit
    stored[4 + 52 + 5] = '4';
    WriteAll(data.GetRequestPath(0), stored);
    ASSERT_EQ(data.Load(), 1);
    EXPECT_EQ(data.m_Image[0], 5);
    RRQ_ENTRY_TEXTS texts;
    data.GetEntry(texts, 0);
    EXPECT_STREQ(texts.copies, "1");
    data.GetEntry(texts, 1);
    EXPECT_STREQ(texts.copies, "4");
    // Past the file's 100 bytes the image is zero, not left from before:
    // entry 3's title and the slots after the five entries.
    EXPECT_EQ(data.m_Image[4 + 2 * 52 + 23], 0);
    EXPECT_EQ(std::vector<uint8_t>(data.m_Image.begin() + 4 + 5 * 52, data.m_Image.begin() + 1564),
              std::vector<uint8_t>(1564 - 4 - 5 * 52, 0));
}

// The shared file gives every user the broadcast reports' times, never its
// copies; without it those entries show no time and copies "1".
TEST_F(RequestFiles, TheSharedFileGivesTimesButNotCopies) {
    host.userId[1] = 1001;
    ASSERT_EQ(UpdateRequestFile(1, 0, 4, 1500000000), 1);
    {
        CFORRQData shared;
        host.userId[1] = 0;
        ASSERT_EQ(shared.Load(), 1);
        shared.SetCopies(3, '5');
        ASSERT_EQ(shared.RewriteRequestFile(), 1);
    }
    host.userId[1] = 1001;
    CFORRQData mine;
    ASSERT_EQ(mine.Load(), 1);
    mine.SetCopies(3, '2');
    ASSERT_EQ(mine.RewriteRequestFile(), 1);
    CFORRQData again;
    ASSERT_EQ(again.Load(), 1);
    RRQ_ENTRY_TEXTS texts;
    again.GetEntry(texts, 3);
    EXPECT_STREQ(texts.copies, "2");
    EXPECT_STRNE(texts.date, "");

    ASSERT_TRUE(platform::DeleteFile(again.GetSharedRequestPath(1, 1)));
    CFORRQData without;
    ASSERT_EQ(without.Load(), 1);
    without.GetEntry(texts, 3);
    EXPECT_STREQ(texts.copies, "1");
    EXPECT_STREQ(texts.date, "");
}

}  // namespace
