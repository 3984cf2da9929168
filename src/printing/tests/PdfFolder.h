// A test whose printing stays in its own folder: the registry, the spool and
// "PDF Files" (the default printer) all under a temporary folder, no CUPS
// server, and the PDFs read back with pdftotext.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/print/PrintSettings.h"
#include "platform/print/Printers.h"
#include "platform/print/Spooler.h"
#include "platform/print/tests/PdfTools.h"
#include "platform/registry/Registry.h"
#include "platform/window/MessageBox.h"
#include "test-support/TempFolder.h"

namespace printtest {

class PdfFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRegistry_ = platform::RegistryFolder();
        platform::SetRegistryFolder(folder_.path + "/config");
        setenv("XDG_DATA_HOME", (folder_.path + "/data").c_str(), 1);
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);
        printed_ = folder_.path + "/printed";
        platform::print::SetPrintSetting("PrintFolder", printed_);
        ::SetDefaultPrinter(platform::print::kFilePrinterName);
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        platform::print::WaitForJobs();
        platform::SetRegistryFolder(savedRegistry_);
    }
    // The PDFs printed so far, oldest first (their names start with the time and the job number).
    std::vector<std::string> Pdfs() {
        EXPECT_TRUE(platform::print::WaitForJobs());
        return FilesIn(printed_);
    }
    std::string Text(const std::string& pdf, int page = 0) {
        std::vector<std::string> argv{"pdftotext", "-layout"};
        if (page > 0) argv.insert(argv.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
        argv.insert(argv.end(), {printed_ + "/" + pdf, "-"});
        return Capture(argv);
    }
    int Pages(const std::string& pdf) {
        const std::string info = Capture({"pdfinfo", printed_ + "/" + pdf});
        const size_t at = info.find("Pages:");
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
    }

    testsupport::TempFolder folder_{"printing"};
    std::string savedRegistry_;
    std::string printed_;
};

}  // namespace printtest
