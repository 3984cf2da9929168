// The host net position inquiry: request bytes per scope and side, and replies
// read only within the bytes that arrived.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/WireBytes.h"
#include "positions/NetPositionHost.h"

namespace positions {
namespace {

TEST(NetPositionHost, RequestBytesByScopeAndSide) {
  struct Case {
    PositionScope scope;
    SideSelector side;
    // Compared with memcmp, because the participant case expects three zero bytes, at which a
    // string comparison would stop.
    const char* scopeBytes;  // 3 bytes at 63
    char sideByte;
    // The same participant is given in every case but sent only in the participant scope, padded
    // to 12; the other scopes send blanks.
    const char* participant;  // 12 bytes at 68
  };
  const Case cases[] = {
      {PositionScope::All, SideSelector::All, "ALL", 'A', "            "},
      {PositionScope::Proprietary, SideSelector::Open, "PRO", 'L', "            "},
      {PositionScope::AllClients, SideSelector::Close, "CLI", 'S', "            "},
      {PositionScope::Participant, SideSelector::All, "\0\0\0", 'A', "PART7       "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scope));
    NetPositionRequestFields f;
    f.ownMember = "DEM01";
    f.enteredMember = "DEM";
    f.memberType = 2;
    f.branch = 3;
    f.user = 1001;
    // Four different bytes make the order visible: big-endian puts 1 at 58 and 4 at 61, so a
    // swapped write fails.
    f.resumeToken = 0x01020304;
    f.side = c.side;
    f.scope = c.scope;
    f.cumulative = true;
    f.participant = "PART7";
    const NET_POSITION_REQUEST r = BuildNetPositionRequest(f);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&r);
    std::uint16_t code = 0, length = 0;
    std::memcpy(&code, b + 10, 2);
    std::memcpy(&length, b + 38, 2);
    EXPECT_EQ(code, TC_NET_POSITION_REQ);
    EXPECT_EQ(length, 80);
    // Both names take five bytes; the shorter DEM is filled up with blanks.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 40), 10), "DEM01DEM  ");
    EXPECT_EQ(wire::GetBe16(b + 50), 2);
    EXPECT_EQ(wire::GetBe16(b + 52), 3);
    EXPECT_EQ(wire::GetBe32(b + 54), 1001u);
    EXPECT_EQ(b[58], 1);
    EXPECT_EQ(b[61], 4);
    EXPECT_EQ(b[62], c.sideByte);
    EXPECT_EQ(std::memcmp(b + 63, c.scopeBytes, 3), 0);
    EXPECT_EQ(b[66], 'D');
    EXPECT_EQ(b[67], 'Y');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 68), 12), c.participant);
  }
  // Member type 1 leaves the own member as zero bytes, not blanks, even though a name was given.
  // Cumulative is not set here, so the N comes from its default.
  NetPositionRequestFields corporate;
  corporate.ownMember = "DEM01";
  corporate.memberType = 1;
  const NET_POSITION_REQUEST r = BuildNetPositionRequest(corporate);
  EXPECT_EQ(std::memcmp(r.own_member, "\0\0\0\0\0", 5), 0);
  EXPECT_EQ(r.cumulative, 'N');
}

// The count is chosen apart from the records, so a reply can claim more than its bytes hold. A
// record has 16 bytes: token, net quantity and an eight-byte value, all big-endian.
std::vector<std::uint8_t> Reply(int count, const std::vector<HostNetPosition>& records) {
  std::vector<std::uint8_t> bytes(kNetPositionRecordsOffset + 16 * records.size(), 0);
  wire::PutBe16(bytes.data() + kNetPositionCountOffset, static_cast<std::uint16_t>(count));
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::uint8_t* p = bytes.data() + kNetPositionRecordsOffset + 16 * i;
    wire::PutBe32(p, static_cast<std::uint32_t>(records[i].token));
    wire::PutBe32(p + 4, static_cast<std::uint32_t>(records[i].netQuantity));
    // The double's bits are copied into an integer, not converted, and then written high half
    // first.
    std::uint64_t v = 0;
    std::memcpy(&v, &records[i].netValueHostUnits, 8);
    wire::PutBe32(p + 8, static_cast<std::uint32_t>(v >> 32));
    wire::PutBe32(p + 12, static_cast<std::uint32_t>(v));
  }
  return bytes;
}

TEST(NetPositionHost, RepliesAreReadWithinWhatArrived) {
  const std::vector<HostNetPosition> three = {{101, 5, -2.5e12}, {102, -3, 4.0e11}, {103, 0, 0.0}};
  struct Case {
    const char* name;
    int count;
    std::size_t sent;    // records actually in the bytes
    std::size_t read;
    bool invalid;
  };
  // The -1 travels as 0xFFFF and must be taken as negative: nothing is read although three records
  // are there. A count of 3 over two records still gives those two, marked invalid.
  const Case cases[] = {
      {"whole", 3, 3, 3, false},
      {"end of list", 0, 0, 0, false},
      {"count past the bytes", 3, 2, 2, true},
      {"negative count", -1, 3, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes =
        Reply(c.count, std::vector<HostNetPosition>(three.begin(), three.begin() + static_cast<long>(c.sent)));
    HostMessage m{bytes.data(), bytes.size()};
    const NetPositionReply r = ReadNetPositionReply(m, 0);
    EXPECT_EQ(r.records.size(), c.read);
    EXPECT_EQ(r.countInvalid, c.invalid);
    for (std::size_t i = 0; i < r.records.size(); ++i) {
      EXPECT_EQ(r.records[i].token, three[i].token);
      EXPECT_EQ(r.records[i].netQuantity, three[i].netQuantity);
      // Exact equality is right here, since the value's bits travel unchanged.
      EXPECT_EQ(r.records[i].netValueHostUnits, three[i].netValueHostUnits);
    }
  }
  // The count fills bytes 40 and 41, so a message of 41 bytes cuts it in half and must be reported
  // as invalid.
  std::vector<std::uint8_t> header(41, 0);
  HostMessage cut{header.data(), header.size()};
  EXPECT_TRUE(ReadNetPositionReply(cut, 0).countInvalid);
}

TEST(NetPositionHost, HostValuesShowNegatedInLakhs) {
  // Results are hundredths of a lakh with the sign turned: one is 1,000 rupees or 1.0e10 host
  // units. So 4.99e9 is 0.499 of a hundredth and rounds to 0.
  EXPECT_EQ(HostValueLakhs(99'999.0), 0);
  EXPECT_EQ(HostValueLakhs(-2.5e12), 250);       // -250,000 rupees shows 2.50
  EXPECT_EQ(HostValueLakhs(1.0e10), -1);          // 1,000 rupees
  EXPECT_EQ(HostValueLakhs(4.99e9), 0);           // 499 rupees
}

}  // namespace
}  // namespace positions
