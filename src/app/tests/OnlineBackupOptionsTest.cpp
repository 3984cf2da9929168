/*
 * Checks how stored texts, looked up by key name, become an ONLINE_BACKUP_OPTIONS record. The
 * tests hand Loaded a map from key to semicolon-separated text; it resets a record, fills it
 * through LoadOptions and returns it for field-by-field checks. The cases run from complete values
 * to absent keys, short lists, overlong texts and numbers that do not parse.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/OnlineBackupOptions.h"

using namespace onlinebackup;

namespace {

// A key absent from the map reaches LoadOptions as an empty string, so a test names only the keys
// it is about. The reset comes first because fields without a stored value keep what it put there.
ONLINE_BACKUP_OPTIONS Loaded(const std::map<std::string, std::string>& values) {
    ONLINE_BACKUP_OPTIONS o;
    ResetOptions(o);
    LoadOptions(o, [&](const char* name) {
        auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    });
    return o;
}

}  // namespace

TEST(OnlineBackupOptions, ResetLeavesOnlyTheIntervalMinute) {
    ONLINE_BACKUP_OPTIONS o = Loaded({{"OnlBkpSaveOptions", "C1;1;2;30;RL;1;D:\\bk"}, {"OnlBkpCategory", "2"}});
    ResetOptions(o);
    EXPECT_EQ(o.intervalMinute, 1);
    EXPECT_EQ(o.loaded, 0);
    EXPECT_EQ(o.category, 0);
    EXPECT_STREQ(o.client, "");
    EXPECT_TRUE(o.folder.empty());
    // Nothing stored: the reset record, not loaded.
    o = Loaded({});
    EXPECT_EQ(o.loaded, 0);
    EXPECT_EQ(o.intervalMinute, 1);
}

TEST(OnlineBackupOptions, ValuesAreReadFieldByField) {
    const ONLINE_BACKUP_OPTIONS o = Loaded({
        {"OnlBkpContract", "FUTCUR;;USDINR;;26DEC2026;;XX"},
        {"OnlBkpSaveOptions", "CLIENT0123456789;1;2;;RL;1;D:\\bk;up"},
        {"OnlBkpCategory", "3"},
        {"OnlBkpTrade", "1;0;1;0;1;10.5;99.25;TRADECD.TXT;1;0;PART;X"},
        {"OnlBkpOrder", "1;1;0;0;1;1;2;ORDERCD.TXT"},
        {"OnlBkpSpread", "x;3.5;abc;SPREADCD.TXT"},
    });
    EXPECT_STREQ(o.marketType, "FUTCUR");
    EXPECT_STREQ(o.instrument, "");
    EXPECT_STREQ(o.symbol, "USDINR");
    EXPECT_STREQ(o.expiry, "26DEC2026");
    EXPECT_STREQ(o.optionType, "XX");
    EXPECT_STREQ(o.client, "CLIENT01234");  // cut to its 11 characters
    EXPECT_EQ(o.periodic, 1);
    EXPECT_EQ(o.loaded, 1);
    EXPECT_EQ(o.intervalHour, 2);
    EXPECT_EQ(o.intervalMinute, 1);  // an empty minute gives 1
    EXPECT_STREQ(o.bookType, "RL");
    EXPECT_EQ(o.appendDate, 1);
    EXPECT_EQ(o.folder, "D:\\bk;up");  // the last field runs to the end
    EXPECT_EQ(o.category, 3);
    EXPECT_EQ(o.trade.include, 1);
    EXPECT_EQ(o.trade.closeSell, 1);
    EXPECT_DOUBLE_EQ(o.trade.start, 10.5);
    EXPECT_DOUBLE_EQ(o.trade.end, 99.25);
    EXPECT_STREQ(o.trade.fileName, "TRADECD.TXT");
    EXPECT_EQ(o.trade.giveUp, 1);
    EXPECT_EQ(o.trade.confirm, 0);
    // Like the folder, the participant is the last field: ten separators come before it, so the
    // semicolon inside "PART;X" is text and not an eleventh one.
    EXPECT_STREQ(o.trade.participant, "PART;X");
    EXPECT_EQ(o.order.openBuy, 1);
    EXPECT_STREQ(o.order.fileName, "ORDERCD.TXT");
    EXPECT_EQ(o.spread.include, 0);  // not a number
    EXPECT_DOUBLE_EQ(o.spread.start, 3.5);
    // "abc" gives 0, yet the file name behind it still lands in its own field: a bad number does
    // not shift the fields that follow.
    EXPECT_DOUBLE_EQ(o.spread.end, 0);
    EXPECT_STREQ(o.spread.fileName, "SPREADCD.TXT");
}

TEST(OnlineBackupOptions, ShortAndOverlongValues) {
    // Fewer fields than the layout: the missing ones read 0 or empty.
    ONLINE_BACKUP_OPTIONS o = Loaded({{"OnlBkpTrade", "1;1"}, {"OnlBkpSaveOptions", "AB"}});
    EXPECT_EQ(o.trade.include, 1);
    EXPECT_EQ(o.trade.openBuy, 1);
    EXPECT_EQ(o.trade.closeBuy, 0);
    EXPECT_STREQ(o.trade.fileName, "");
    EXPECT_STREQ(o.client, "AB");
    // One field, "AB", is enough for the record to count as loaded; only an absent value leaves it
    // at 0.
    EXPECT_EQ(o.loaded, 1);
    EXPECT_EQ(o.intervalMinute, 1);
    // Texts longer than their fields are cut, never written past them.
    o = Loaded({{"OnlBkpContract", std::string(40, 'M') + ";" + std::string(40, 'I')},
                {"OnlBkpOrder", "1;1;1;1;1;1;1;" + std::string(400, 'f')}});
    EXPECT_EQ(std::string(o.marketType), std::string(8, 'M'));
    EXPECT_EQ(std::string(o.instrument), std::string(7, 'I'));
    // 400 characters go in and 272 come out. Taking the size through std::string also shows that
    // the cut text is still terminated.
    EXPECT_EQ(std::string(o.order.fileName).size(), 272u);
}

// Stored numbers are outside input: one that is not a whole number takes the
// cleared record's value, never a part of it nor a wrapped one.
TEST(OnlineBackupOptions, NumbersThatAreNotNumbersKeepTheClearedValues) {
    const ONLINE_BACKUP_OPTIONS o = Loaded({
        {"OnlBkpSaveOptions", "C1;yes;2h;x;RL;99999999999;D:\\bk"},
        {"OnlBkpCategory", "3rd"},
        {"OnlBkpTrade", "1x;1;-1;0;0;0;0;T.TXT;2.5;1;P"},
    });
    EXPECT_EQ(o.periodic, 0);
    EXPECT_EQ(o.intervalHour, 0);
    EXPECT_EQ(o.intervalMinute, 1) << "a backup every 0 minutes otherwise";
    // 99999999999 does not fit 32 bits, so the field reads 0 and not the low bits of the number.
    EXPECT_EQ(o.appendDate, 0);
    EXPECT_EQ(o.loaded, 1);
    EXPECT_STREQ(o.bookType, "RL");
    EXPECT_EQ(o.category, 0);
    EXPECT_EQ(o.trade.include, 0);
    EXPECT_EQ(o.trade.openBuy, 1);
    // A leading minus is part of a whole number, so -1 is kept, while "2.5" further on gives 0 and
    // not 2.
    EXPECT_EQ(o.trade.closeBuy, -1);
    EXPECT_EQ(o.trade.giveUp, 0);
    EXPECT_EQ(o.trade.confirm, 1);
}
