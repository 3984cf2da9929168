// A limit upload line's checks in their order with their codes, the amounts
// in lakhs, and the line as the rewritten file holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "limits/LimitUploadLine.h"
#include "runtime/CUtility.h"

namespace {

using limits::LimitFile;

// The blanks around a field survive the split, so it is the line's checks that have to ignore
// them.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    CUtility::SplitCommas(line, fields);
    return fields;
}

TEST(LimitUploadLine, EveryCheckGivesItsCodeInItsOrder) {
    struct Case {
        LimitFile file;
        const char* line;
        int code;
    };
    // The four amounts have a code each by position, 30020, 30022, 30025 and 30026, and a user
    // line uses the same ones although its amounts stand one field later. An amount may be
    // Unlimited in any case, but not -1, although that is the wire's value for it. Three decimals
    // or twelve digits are refused too.
    const Case cases[] = {
        {LimitFile::kBranches, "DEM01,7,1,2,3,4", 0},
        {LimitFile::kBranches, " DEM01 , 7 , 1.5 , unlimited , UNLIMITED , uNLimited ", 0},
        {LimitFile::kBranches, "DEM01,7,1,2,3,4,extra", 33300},
        {LimitFile::kBranches, "DEM01,7,1,2,3", 30026},  // completed with an empty sixth field
        {LimitFile::kBranches, "DEM010,7,1,2,3,4", 16041},
        {LimitFile::kBranches, "dem01,7,1,2,3,4", 16041},  // case counts
        {LimitFile::kBranches, "OTH01,7,1,2,3,4", 16041},
        {LimitFile::kBranches, "DEM01,0,1,2,3,4", 16054},
        {LimitFile::kBranches, "DEM01,1000,1,2,3,4", 16054},
        {LimitFile::kBranches, "DEM01,7x,1,2,3,4", 16054},
        {LimitFile::kBranches, "DEM01,7,12.345,2,3,4", 30020},
        {LimitFile::kBranches, "DEM01,7,1,123456789012,3,4", 30022},
        {LimitFile::kBranches, "DEM01,7,1,2,-1,4", 30025},
        {LimitFile::kBranches, "DEM01,7,1,2,3,99999999999.99", 0},
        {LimitFile::kBranches, "DEM01,7,1,2,3,Unlimitedx", 30026},
        {LimitFile::kUsers, "DEM01,7,2001,1,2,3,4", 0},
        {LimitFile::kUsers, "DEM01,7,0,1,2,3,4", 16001},
        {LimitFile::kUsers, "DEM01,7,100000,1,2,3,4", 16001},
        {LimitFile::kUsers, "DEM01,7,2001,1,2,3,4,5", 33300},
        {LimitFile::kUsers, "DEM01,7,2001,1,2,3,4", 0},
        {LimitFile::kUsers, "DEM01,7,2001,,2,3,4", 30020},
    };
    for (const Case& c : cases) {
        // Not const, because the check completes a short line in place: DEM01,7,1,2,3 gains an
        // empty sixth field and then fails on it.
        std::vector<std::string> fields = Fields(c.line);
        limits::LIMIT_UPLOAD_RECORD r;
        EXPECT_EQ(limits::CheckLimitLine(c.file, fields, "DEM01", r), c.code) << c.line;
    }
}

TEST(LimitUploadLine, AValidLineFillsTheRecordInTheWiresUnits) {
    std::vector<std::string> fields = Fields("DEM01,12,2001,1.5,Unlimited,0,99999999999.99");
    limits::LIMIT_UPLOAD_RECORD r;
    ASSERT_EQ(limits::CheckLimitLine(LimitFile::kUsers, fields, "DEM01", r), 0);
    // Built from an explicit length of five, so the test does not depend on a zero after the id.
    EXPECT_EQ(std::string(r.member_id, 5), "DEM01");
    EXPECT_EQ(r.branch_id, 12);
    EXPECT_EQ(r.user_id, 2001);
    // Lakhs are multiplied by 1e12. The scaled amounts are compared with a tolerance for rounding,
    // while -1 for Unlimited and 0 must be exact.
    EXPECT_DOUBLE_EQ(r.futures_buy, 1.5e12);
    EXPECT_EQ(r.futures_sell, -1.0);
    EXPECT_EQ(r.options_buy, 0.0);
    EXPECT_DOUBLE_EQ(r.options_sell, 99999999999.99e12);
}

TEST(LimitUploadLine, TheResultGoesAfterTheFormatsLastField) {
    struct Case {
        LimitFile file;
        const char* line;
        int code;
        bool lineEnd;
        const char* result;
    };
    // The result takes the place of the field after the last one the format knows: in 4,X,Y the X
    // is replaced and the Y stays. The other fields keep their blanks, as " 7 " shows.
    const Case cases[] = {
        {LimitFile::kBranches, "DEM01, 7 ,1,2,3,4", 0, true, "DEM01, 7 ,1,2,3,4,Success\n"},
        {LimitFile::kBranches, "DEM01,7,1,2,3", 30026, true, "DEM01,7,1,2,3,,30026\n"},
        {LimitFile::kBranches, "DEM01,7,1,2,3,4,X", 33300, false, "DEM01,7,1,2,3,4,33300"},
        {LimitFile::kBranches, "DEM01,7,1,2,3,4,X,Y", 33300, false, "DEM01,7,1,2,3,4,33300,Y"},
        {LimitFile::kUsers, "DEM01,7,2001,1,2,3,4", 16001, true, "DEM01,7,2001,1,2,3,4,16001\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> fields = Fields(c.line);
        limits::LIMIT_UPLOAD_RECORD r;
        // Called for its effect on the fields: the short line's result comes after the empty field
        // added here, which gives 3,,30026. The code written is the case's own, so the user line,
        // valid in itself, still gets 16001.
        limits::CheckLimitLine(c.file, fields, "DEM01", r);
        EXPECT_EQ(limits::LimitResultLine(c.file, fields, c.code, c.lineEnd), c.result) << c.line;
    }
}

}  // namespace
