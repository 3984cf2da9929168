/*
 * Prints to an IPP printer run by the test itself and compares what arrives with what was sent,
 * for a PDF document and for a raw job. Other cases make delivery fail and check the held file and
 * the text reported. Printing returns before delivery, so each test waits for the spooler before
 * it looks at the printer's folder or the reported text. The fixture gives every test its own
 * settings, spool folder and printer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "platform/gfx/GdiCalls.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/PrinterDC.h"
#include "platform/print/Printers.h"
#include "platform/print/RawSpooler.h"
#include "platform/print/Spooler.h"
#include "platform/print/tests/IppTestPrinter.h"
#include "platform/print/tests/PdfTools.h"
#include "platform/registry/Registry.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"

namespace {

using namespace platform::print;
using printtest::Capture;
using printtest::FilesIn;

// An IPP printer on a free loopback port, keeping what it is sent in its folder.
class CupsSubmission : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetRegistryFolder(folder_.path + "/config");
        setenv("XDG_DATA_HOME", (folder_.path + "/data").c_str(), 1);
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);  // no scheduler: the machine's is never asked
        received_ = folder_.path + "/received";
        std::filesystem::create_directories(received_);
        printer_ = std::make_unique<printtest::IppTestPrinter>(received_);
        ASSERT_TRUE(printer_->Running());
        // Port and address are copied because a test may stop the printer and still needs them
        // afterwards.
        port_ = printer_->Port();
        uri_ = printer_->Uri();
        SetPrintSetting("IppPrinters", uri_);
        // Runs on the spooler thread. Reading shown_ after a successful WaitForJobs is in order,
        // because the spooler clears its busy flag under the mutex after the handler has returned.
        SetPrintFailureHandler([this](const std::string& text) { shown_ = text; });
    }
    void TearDown() override {
        // The wait comes first: a job still under way needs the printer, and its handler writes to
        // this fixture.
        WaitForJobs();
        SetPrintFailureHandler(nullptr);
        StopPrinter();
    }
    void StopPrinter() { printer_.reset(); }
    // The files the printer kept, once count have arrived.
    std::vector<std::string> Received(size_t count) {
        std::vector<std::string> files;
        // The last listing is returned even if it holds fewer files than asked for, so callers
        // check the size.
        testsupport::PumpUntil(
            [&] {
                files = FilesIn(received_);
                return files.size() >= count;
            },
            10000);
        return files;
    }
    // Prints pages reading "Sent page 1", "Sent page 2" and so on, and stops at the first call
    // that fails. True means the document was finished, not that the printer has it.
    bool PrintPages(const std::string& printer, const char* name, int pages) {
        CDC dc;
        if (!CreatePrinterDC(dc, printer.c_str(), nullptr)) return false;
        if (dc.StartDoc(name) <= 0) return false;
        for (int i = 1; i <= pages; ++i) {
            if (dc.StartPage() <= 0) return false;
            dc.TextOut(0, 0, "Sent page " + std::to_string(i));
            if (dc.EndPage() <= 0) return false;
        }
        return dc.EndDoc() > 0;
    }

    // Declared first and so destroyed last, after the printer that keeps its files in it.
    testsupport::TempFolder folder_{"printcups"};
    std::string received_;
    std::string uri_;
    std::string shown_;
    int port_ = 0;
    std::unique_ptr<printtest::IppTestPrinter> printer_;
};

TEST_F(CupsSubmission, APdfJobAndARawJobArriveWithTheirBytesAndThePrinterIsListedReady) {
    bool listed = false;
    for (const auto& p : EnumPrinters())
        if (p.name == uri_) {
            listed = true;
            EXPECT_STREQ(StateText(p.state), "Ready");
            EXPECT_EQ(p.kind, PrinterKind::Ipp);
        }
    EXPECT_TRUE(listed);

    // The printing offset comes from the margins CUPS gives for the printer's A4
    // (for a printer that names no margins of its own, 6.35 mm at the sides and
    // 12.7 mm at top and bottom: 150 and 300 dots).
    {
        CDC dc;
        ASSERT_TRUE(CreatePrinterDC(dc, uri_.c_str(), nullptr));
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 150);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 300);
        // A4 at 600 dots per inch is 4961 by 7016 dots. The margins come off on both sides: twice
        // 150 leaves 4661 across, twice 300 leaves 6416 down.
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4961 - 300);
        EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 7016 - 600);
    }

    ASSERT_TRUE(PrintPages(uri_, "Two pages", 2));
    ASSERT_TRUE(WaitForJobs(15000));
    auto files = Received(1);
    // The reported text is added to the message, so a job that was held shows its reason here.
    ASSERT_EQ(files.size(), 1u) << shown_;
    const std::string pdf = received_ + "/" + files[0];
    EXPECT_TRUE(std::regex_search(Capture({"pdfinfo", pdf}), std::regex(R"(Pages:\s+2\n)")));
    EXPECT_NE(Capture({"pdftotext", pdf, "-"}).find("Sent page 2"), std::string::npos);

    // A queue of RawPrinters takes the bytes unchanged.
    SetPrintSetting("RawPrinters", uri_);
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinter(uri_.c_str(), &printer, nullptr));
    DOC_INFO_1 doc;
    doc.pDocName = "Slip";
    ASSERT_GT(StartDocPrinter(printer, 1, reinterpret_cast<const BYTE*>(&doc)), 0u);
    // The escape byte and the form feed are the point of this string: the text renderer would drop
    // the first and turn the second into a page break, so equal bytes show that the job went round
    // it.
    const std::string bytes = "RAW SLIP\r\n\x1b@kept as sent\f";
    DWORD written = 0;
    ASSERT_TRUE(WritePrinter(printer, bytes.data(), static_cast<DWORD>(bytes.size()), &written));
    ASSERT_TRUE(EndDocPrinter(printer));
    ClosePrinter(printer);
    ASSERT_TRUE(WaitForJobs(15000));
    files = Received(2);
    ASSERT_EQ(files.size(), 2u) << shown_;
    bool found = false;
    // Both files are compared, so the test does not depend on the order in which they are listed.
    for (const auto& f : files) {
        std::ifstream in(received_ + "/" + f, std::ios::binary);
        std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (got == bytes) found = true;
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(shown_.empty()) << shown_;
}

TEST_F(CupsSubmission, AJobForAUriNamingNoPrinterOrAPrinterGoneIsHeldWithItsReason) {
    struct Case {
        std::string uri;
        bool stopFirst;
    } cases[] = {{"ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/nothing", false}, {uri_, true}};
    // Held files stay between the cases, so the first expects one file and the second two.
    int heldBefore = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        SetPrintSetting("IppPrinters", c.uri);
        // The unknown path is tried while the printer still answers; stopping it earlier would
        // make both cases fail for the same reason. TearDown may stop it again, as resetting an
        // empty pointer does nothing.
        if (c.stopFirst) StopPrinter();
        shown_.clear();
        // Printing succeeds even here: the failure shows up on the spooler thread, after the
        // document has ended.
        ASSERT_TRUE(PrintPages(c.uri, "Kept job", 1));
        ASSERT_TRUE(WaitForJobs(15000));
        const auto held = FilesIn(SpoolFolder() + "/held");
        ASSERT_EQ(held.size(), static_cast<size_t>(heldBefore + 1));
        ++heldBefore;
        EXPECT_TRUE(std::regex_match(
            shown_, std::regex("The job \"Kept job\" could not be given to printer \"" +
                               std::regex_replace(c.uri, std::regex(R"([.?*+^$|()\[\]{}\\/])"), R"(\$&)") +
                               "\": .+\\. It is kept as " + SpoolFolder() + "/held/job-[0-9-]+\\.pdf\\.")))
            << shown_;
    }
}

}  // namespace
