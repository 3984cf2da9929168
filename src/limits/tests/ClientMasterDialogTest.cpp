// The client master run modally over a temporary database: Add's refusals in
// their order, Modify's two presses, Delete, Select All, the typing filter
// and what Exit leaves behind.
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "ClientDialogFixture.h"
#include "app/CAppRegistry.h"
#include "limits/CClientMasterUpdt.h"
#include "localdb/records/UserRecords.h"
#include "platform/display/Sound.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/gfx/Images.h"
#include "platform/sys/FileSystem.h"
#include "platform/window/Window.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

using namespace limitstest;

// Two clients of the logged-on member and one of ELSE1. Z9 is there to be absent: row counts and
// account lists in the tests would be one higher if the member filter failed.
class ClientMaster : public ClientDialogTest<CClientMasterUpdt> {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        OpenUser(1);
        AddClient("A1", "FIRST", "PART01", "ABCDE1234F");
        AddClient("B2", "SECOND");
        AddClient("Z9", "OTHER", "", "PAN_EXEMPT", "ELSE1");
    }
};

// Each row repairs the fault the row before was refused for and leaves later ones in place, so the
// status shows which check runs first. Row one has a reserved account and an unknown participant,
// yet the account is what gets reported.
TEST_F(ClientMaster, AddRefusesInOrderWithTheFocusOnTheFieldThenAddsAndSelectsTheClient) {
    struct Refusal {
        const char *account, *participant, *name, *pan, *status;
        UINT focus;
    };
    // The PAN checks go from missing to malformed: ABCDE1234 has nine characters where ten are
    // needed. The duplicate account A1 comes last, with all other fields valid, so the database is
    // asked after the fields have passed.
    const Refusal refusals[] = {
        {"ACCOUNT", "NOSUCH", "", "", "Account Number cannot be ACCOUNT", C::kAccount},
        {"DEM01", "NOSUCH", "", "", "Client Account Number cannot be trading member's own Trading Member Id.",
         C::kAccount},
        {"C1", "NOSUCH", "", "", " Participant is Invalid.", C::kParticipant},
        {"C1", "PART02", "", "", "Enter Complete Details", C::kAccount},
        {"C1", "PART02", "NEWONE", "", "PAN is Mandatory", C::kPan},
        {"C1", "PART02", "NEWONE", "ABCDE1234", "Invalid PAN ID", C::kPan},
        {"A1", "PART02", "NEWONE", "ABCDE1234Z", " Account No. Already Exists ", C::kAccount},
    };
    std::vector<std::function<void()>> steps;
    // The steps run later, inside the modal loop; each takes its own copy of the row.
    for (const Refusal& r : refusals)
        steps.push_back([this, r] {
            Type(C::kAccount, r.account);
            Type(C::kParticipant, r.participant);
            Type(C::kName, r.name);
            Type(C::kPan, r.pan);
            Press(C::kAdd);
            EXPECT_EQ(Status(), r.status) << r.account;
            EXPECT_TRUE(Focused(r.focus)) << r.status;
        });
    steps.push_back([this] {
        // Participant PART02 and name NEWONE still stand from the last refusal, because a refusal
        // keeps the typed fields. The PAN needs ten letters or digits but no fixed pattern, so
        // 1234ABCDEF passes.
        Type(C::kAccount, "C1");
        Type(C::kPan, "1234ABCDEF");
        Press(C::kAdd);
        EXPECT_EQ(Status(), " Add Successful ");
        EXPECT_EQ(Text(C::kAccount), "");
        // Search was not pressed: Add itself brings up the member's list, A1, B2 and the new C1,
        // and selects the new row at index 2.
        ASSERT_EQ(dialog->List().GetItemCount(), 3);
        EXPECT_EQ(dialog->List().GetNextItem(-1, LVNI_SELECTED), 2);
        EXPECT_EQ(dialog->List().GetItemText(2, C::kColAccount), "C1");
        EXPECT_EQ(dialog->List().GetItemText(2, C::kColParticipant), "PART02");
        // The selected row turns the buttons over: Modify becomes available and Add does not until
        // the selection is gone.
        EXPECT_TRUE(Enabled(C::kModify));
        EXPECT_FALSE(Enabled(C::kAdd));
        Save("client_master.png");
    });
    Run(steps);
    // Read from the database after the dialog has closed, so this proves the record was stored and
    // not merely listed.
    ASSERT_EQ(Clients().size(), 3u);
    EXPECT_EQ(Clients()[2].user_id, kUser);
    EXPECT_EQ(localdb::FieldText(Clients()[2].client_name), "NEWONE");
}

// The first press of Modify loads the selected row and locks its account; the second asks for
// confirmation, then checks and stores. The steps share one dialog, so each begins in the state
// the previous one left.
TEST_F(ClientMaster, ModifyTakesTwoPressesAndUnchangedDataKeepsTheRowLoaded) {
    Run({
        [this] {
            Press(C::kSearch);
            ASSERT_EQ(dialog->List().GetItemCount(), 2);
            Click(0);
            Press(C::kModify);
            EXPECT_EQ(Status(), " Modify Client Details");
            EXPECT_EQ(Text(C::kAccount), "A1");
            EXPECT_FALSE(Enabled(C::kAccount));
            EXPECT_EQ(Text(C::kName), "FIRST");
            EXPECT_TRUE(Focused(C::kParticipant));
            EXPECT_FALSE(Enabled(C::kSearch));
            EXPECT_FALSE(Enabled(C::kUpload));
            Save("client_master_modify.png");
        },
        [this] {
            // The answer has to be queued before the press, since SendMessage returns only after
            // the question has been answered.
            platform::MessageBoxService::Instance().PushAnswer(IDYES);
            Press(C::kModify);
            EXPECT_EQ(Status(), " Data Has Not Changed ");
            EXPECT_TRUE(dialog->Modifying());
            EXPECT_FALSE(Enabled(C::kAccount));
            EXPECT_EQ(Text(C::kAccount), "A1");
        },
        [this] {
            Type(C::kName, "RENAMED");
            Type(C::kPan, "ABC");
            // The question comes before the PAN check, so the refused attempt uses up one Yes and
            // the corrected one needs another. Modify mode outlasts the refusal, and the name need
            // not be typed again.
            platform::MessageBoxService::Instance().PushAnswer(IDYES);
            Press(C::kModify);
            EXPECT_EQ(Status(), "Invalid PAN ID");
            Type(C::kPan, "ABCDE1234F");
            platform::MessageBoxService::Instance().PushAnswer(IDYES);
            Press(C::kModify);
            EXPECT_EQ(Status(), " Client Modified Successfully ");
            EXPECT_FALSE(dialog->Modifying());
            EXPECT_EQ(dialog->List().GetItemText(0, C::kColName), "RENAMED");
            EXPECT_EQ(dialog->List().GetNextItem(-1, LVNI_SELECTED), 0);
        },
        [this] {  // No abandons
            Click(1);
            Press(C::kModify);
            Type(C::kName, "NOTKEPT");
            platform::MessageBoxService::Instance().PushAnswer(IDNO);
            Press(C::kModify);
            EXPECT_FALSE(dialog->Modifying());
            EXPECT_TRUE(Enabled(C::kAccount));
            EXPECT_EQ(Text(C::kName), "");
            EXPECT_EQ(Status(), "");
        },
        [this] {  // and so does Esc, the dialog staying open
            Click(1);
            Press(C::kModify);
            EXPECT_TRUE(dialog->Modifying());
            // IDCANCEL is the command a dialog receives for Esc. While modifying it ends the
            // modification and not the dialog.
            dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
            EXPECT_FALSE(dialog->Modifying());
            EXPECT_TRUE(::IsWindowVisible(dialog->GetSafeHwnd()));
            EXPECT_TRUE(Enabled(C::kAccount));
            EXPECT_TRUE(Focused(C::kSearch));
        },
    });
    EXPECT_EQ(localdb::FieldText(Clients()[0].client_name), "RENAMED");
    EXPECT_EQ(localdb::FieldText(Clients()[1].client_name), "SECOND");
    // Four second presses asked: unchanged data, the bad PAN, the good PAN and the No. First
    // presses and Esc ask nothing.
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 4u);
}

TEST_F(ClientMaster, DeletingTheDefaultAccountOfALoggedOnMarketResetsItToAccount) {
    // A reference into the session, so the dialog sees these values. Account B2 is both the order
    // default of market 1 and the client about to be deleted.
    ldb_ord_default_info& defaults = session.GetOrderDefaultHolder().GetOrderDefault(1);
    defaults.pro_client = 2;
    Put(defaults.account_number, "B2");
    Run({[this] {
        Press(C::kSearch);
        // The No comes first and must leave both rows. B2 stays selected after it, so the second
        // press of Delete needs no new click.
        platform::MessageBoxService::Instance().PushAnswer(IDNO);
        Click(1);
        Press(C::kDelete);
        EXPECT_EQ(dialog->List().GetItemCount(), 2);
        platform::MessageBoxService::Instance().PushAnswer(IDYES);
        Press(C::kDelete);
        EXPECT_EQ(Status(), " Delete Successful ");
        ASSERT_EQ(dialog->List().GetItemCount(), 1);
        EXPECT_EQ(dialog->List().GetItemText(0, C::kColAccount), "A1");
    }});
    // The default may not go on naming a deleted client; it falls back to the word ACCOUNT, which
    // Add refuses as a client's account number.
    EXPECT_EQ(localdb::FieldText(session.GetOrderDefaultHolder().GetOrderDefault(1).account_number), "ACCOUNT");
    EXPECT_EQ(Accounts(), (std::vector<std::string>{"A1"}));
}

TEST_F(ClientMaster, ADeleteThatLeavesAClientSaysHowManyStayed) {
    Run({[this] {
        Press(C::kSearch);
        Press(C::kSelectAll);
        // Gone from the database behind the list's back: its delete fails.
        ASSERT_EQ(db_.DeleteClient(limits::MakeClientRecord("A1", "", "", "", Context())), 0);
        platform::MessageBoxService::Instance().PushAnswer(IDYES);
        Press(C::kDelete);
        // Two rows were selected and B2 was deleted normally, so the count is 1, for A1. One
        // failure does not stop the rest, and both rows leave the list.
        EXPECT_EQ(Status(), "Error in 1 records.");
        EXPECT_EQ(dialog->List().GetItemCount(), 0);
    }});
    EXPECT_TRUE(Clients().empty());
}

TEST_F(ClientMaster, UploadTellsWhatItDidOnTheStatusLine) {
    ASSERT_TRUE(platform::CreateFolderTree("L:\\up"));
    // Binary mode writes the line ends exactly as given, CR LF included, whatever the platform.
    const auto write = [this](const char* path, const char* bytes) {
        std::ofstream(Native(path), std::ios::binary) << bytes;
    };
    write("L:\\up\\good.txt", "C1,FIRST,,PAN_EXEMPT\r\n");
    // Three lines, two of them wrong: A1 exists already and C3 has no further fields. C2 is valid
    // and must be stored although its neighbours fail.
    write("L:\\up\\bad.csv", "C2,SECOND,,PAN_EXEMPT\r\nA1,AGAIN,,PAN_EXEMPT\r\nC3\r\n");
    write("L:\\up\\list.dat", "C4,FOURTH,,PAN_EXEMPT\r\n");
    struct Case {
        const char *file, *status;
    };
    // The files are uploaded one after another into the same database. A refused name stores
    // nothing, so C4 from list.dat is missing at the end, while C1 and C2 are there.
    const Case cases[] = {
        {"", " Enter the file name."},
        {"L:\\up\\none.txt", " Could not open the given file name."},
        {"L:\\up\\list.dat", "Only .txt or .csv are allowed to upload."},
        {"L:\\up\\good.txt", "File L:\\up\\good.txt Uploaded Successfully"},
        {"L:\\up\\bad.csv", "Error in 2 records.Check error code in <L:\\up\\bad.out>"},
    };
    std::vector<std::function<void()>> steps;
    for (const Case& c : cases)
        steps.push_back([this, c] {
            Type(C::kFileName, c.file);
            Press(C::kUpload);
            EXPECT_EQ(Status(), c.status) << c.file;
        });
    Run(steps);
    EXPECT_EQ(Accounts(), (std::vector<std::string>{"A1", "B2", "C1", "C2"}));
}

// A file dialog closed with OK on the given path. The empty answer pushed further down stands for
// a dialog left without a choice.
platform::fw::CommonDialogAnswer Chosen(const char* path) {
    platform::fw::CommonDialogAnswer a;
    a.ok = true;
    a.path = path;
    return a;
}

TEST_F(ClientMaster, SaveWritesTheListWhereTheDealerChoseAndBrowseFillsTheFileName) {
    ASSERT_TRUE(platform::CreateFolderTree("L:\\out"));
    // Browse checks that the chosen file exists, so in.csv is created beforehand and gone.csv
    // deliberately is not.
    std::ofstream(Native("L:\\out\\in.csv")) << "X\n";
    auto& files = platform::fw::CommonDialogService::Instance();
    // The service is shared by the whole process; answers left by one test would otherwise be
    // given to the next, hence the clearing at both ends.
    files.Clear();
    Run({[this, &files] {
        files.PushAnswer(Chosen("L:\\out\\mine.txt"));
        Press(C::kSave);
        EXPECT_EQ(Status(), " Client details saved in file successfully ");
        EXPECT_EQ(dialog->SaveFolder(), "L:\\out");
        files.PushAnswer({});
        Press(C::kSave);
        EXPECT_EQ(Status(), "File not saved ");
        files.PushAnswer(Chosen("L:\\out\\in.csv"));
        Press(C::kBrowse);
        EXPECT_EQ(Text(C::kFileName), "L:\\out\\in.csv");
        EXPECT_EQ(dialog->UploadFolder(), "L:\\out");
        files.PushAnswer(Chosen("L:\\out\\gone.csv"));
        Press(C::kBrowse);
        EXPECT_EQ(Status(), "File does not exist ");
    }});
    std::ifstream in(Native("L:\\out\\mine.txt"), std::ios::binary);
    std::string first;
    std::getline(in, first);
    // Fields are padded to 10, 25 and 12 characters, each followed by a comma. The trailing CR
    // belongs to the file's CR LF line end, of which getline removes just the LF.
    EXPECT_EQ(first, "A1        ,FIRST                    ,PART01      ,ABCDE1234F,\r");
    std::string paths;
    CAppRegistry().GetUserValue("ClientMasterPath", paths, 1);
    // One value holds both folders, the save folder before the bar and the upload folder after it.
    EXPECT_EQ(paths, "L:\\out|L:\\out");
    files.Clear();
}

TEST_F(ClientMaster, SelectAllSelectsEveryRowOrSaysThereIsNone) {
    Run({
        [this] {
            // The list starts empty: clients appear after Search, so the first Select All finds
            // nothing although the database holds two.
            Press(C::kSelectAll);
            EXPECT_EQ(Status(), "No records to select ");
            Press(C::kSearch);
            Press(C::kSelectAll);
            EXPECT_EQ(dialog->List().GetSelectedCount(), 2);
            EXPECT_TRUE(Enabled(C::kDelete));
        },
        [this] {
            platform::MessageBoxService::Instance().PushAnswer(IDYES);
            Press(C::kDelete);
            EXPECT_EQ(dialog->List().GetItemCount(), 0);
            EXPECT_EQ(Status(), " Delete Successful ");
        },
    });
    // Checks the member's own clients; Z9 of ELSE1 is outside what Clients reads.
    EXPECT_TRUE(Clients().empty());
}

TEST_F(ClientMaster, ABlankTypedIntoTheNameIsRemovedWithABeep) {
    Run({[this] {
        Type(C::kName, "AB");
        ::SetFocus(Item(C::kName));
        ::SendMessage(Item(C::kName), EM_SETSEL, 2, 2);
        // Empties the log after the set-up, so that the single beep counted below can come only
        // from the characters sent here.
        platform::display::ClearSoundLog();
        ::SendMessage(Item(C::kName), WM_CHAR, ' ', 0);
        EXPECT_EQ(Text(C::kName), "AB");
        ::SendMessage(Item(C::kName), WM_CHAR, 'c', 0);
        EXPECT_EQ(Text(C::kName), "ABC");  // upper case as typed
        ::SendMessage(Item(C::kPan), WM_CHAR, '_', 0);
        // The PAN takes an underscore, which PAN_EXEMPT needs, and the sound count of 1 shows that
        // it passed without a beep.
        EXPECT_EQ(Text(C::kPan), "_");
        const auto sounds = platform::display::SoundLog();
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].kind, platform::display::SoundEvent::kBeep);
    }});
}

TEST_F(ClientMaster, ExitRemembersTheFoldersAndLeavesAReadOnlyBackupOfTheRecords) {
    // Neither folder exists, so both settings are dropped in favour of the user's own folder, and
    // Exit writes that folder back for each.
    CAppRegistry().SetUserValue("ClientMasterPath", "L:\\gone|L:\\gone2", 1);
    Run({[this] {
        EXPECT_EQ(dialog->SaveFolder(), "L:\\VranCDData-QWX\\CD\\User1234");  // the named folders are gone
    }});
    std::string paths;
    CAppRegistry().GetUserValue("ClientMasterPath", paths, 1);
    EXPECT_EQ(paths, "L:\\VranCDData-QWX\\CD\\User1234|L:\\VranCDData-QWX\\CD\\User1234");
    const std::string backup = Native("L:\\VranCDDB-QWX\\BACKUP\\CLDEM01.dat");
    std::ifstream in(backup, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The records follow one another without separators or line ends, so position alone tells the
    // fields apart. B2 has no participant and keeps blanks in that place.
    EXPECT_EQ(bytes.str(),
              "A1        FIRST                    PART01       "
              "B2        SECOND                                ");
    struct stat st {};
    ASSERT_EQ(::stat(backup.c_str(), &st), 0);
    // The octal mask 0222 covers the write bits of owner, group and others; none may be set.
    EXPECT_EQ(st.st_mode & 0222, 0u);
    // Left again: the read-only file is written anew.
    AddClient("C3", "THIRD");
    // Without steps of its own, Run just shows the dialog and presses Exit. The second backup has
    // to replace a file that is already read-only, and its size of three records proves it did.
    Run({});
    in = std::ifstream(backup, std::ios::binary);
    // Drops the first backup's text; the stream would otherwise append the new bytes to it.
    bytes.str("");
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().size(), 3 * limits::kBackupRecordSize);
    EXPECT_TRUE(platform::MessageBoxService::Instance().Texts().empty());
}

TEST_F(ClientMaster, OpensWithThePresetAccountAndTheRememberedFolders) {
    ASSERT_TRUE(platform::CreateFolderTree("L:\\saves"));
    CAppRegistry().SetUserValue("ClientMasterPath", "L:\\saves|L:\\nothere", 1);
    // Run is not used here because it creates the dialog and shows it in one go, while the preset
    // must be given between the two.
    dialog = std::make_unique<CClientMasterUpdt>(nullptr);
    dialog->SetClientInfo(IClientMasterUpdt::kMarketCd, "NEWACC");
    testsupport::ModalScript script;
    // A step that returns false is tried again, so this one holds the script back until the dialog
    // is visible.
    script.Add([this] { return dialog->GetSafeHwnd() && ::IsWindowVisible(dialog->GetSafeHwnd()); });
    script.Add([this] {
        EXPECT_EQ(Text(C::kAccount), "NEWACC");
        EXPECT_TRUE(Focused(C::kAccount));
        // The combo has one entry because SetUp logs on market 1 alone.
        EXPECT_EQ(::SendMessage(Item(C::kMarket), CB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(dialog->Market(), 1);
        EXPECT_EQ(dialog->SaveFolder(), "L:\\saves");
        // Each folder is judged by itself: saves exists and is kept, nothere does not and gives
        // way to the user's folder.
        EXPECT_EQ(dialog->UploadFolder(), "L:\\VranCDData-QWX\\CD\\User1234");
        Press(C::kExit);
        return true;
    });
    // Started before DoModal, which does not return until the script's last step has pressed Exit.
    script.Start();
    dialog->DoModal();
    EXPECT_TRUE(script.Done());
}

}  // namespace
