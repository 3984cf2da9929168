// The debarred client master run modally over a temporary database: Add
// without PAN or participant, the PAN's twelve letters and digits, Modify's
// PAN rules, the debarred-clients flag kept by its refreshes, and a dialog
// that leaves no setting and no file behind.
#include <fstream>
#include <functional>

#include "ClientDialogFixture.h"
#include "app/CAppRegistry.h"
#include "limits/CDebarredClient.h"
#include "localdb/FamilyShared.h"
#include "localdb/records/UserRecords.h"
#include "platform/display/Sound.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/FileSystem.h"

namespace {

using namespace limitstest;

// Every test starts with D1 and D2 in the debarred table, C1 in the client master and the flag at
// 1. Debar and Debarred go straight to the database, past the dialog, while Fill drives the
// dialog's edits, so a test can compare what the dialog shows with what was stored.
class DebarredClients : public ClientDialogTest<CDebarredClient> {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        OpenUser(1);
        Debar("D1", "FIRST", "PART01", "ABCDE1234F");
        Debar("D2", "SECOND");
        AddClient("C1", "INMASTER");  // a client master record, not debarred
        // Set by hand, so the tests start from a known value whatever the direct inserts above do
        // to it.
        g_DebarredClientsPresent = 1;
    }
    void TearDown() override {
        // The flag is a global that outlives the fixture, so it is put back to 0 for the tests
        // that follow.
        g_DebarredClientsPresent = 0;
        ClientTest::TearDown();
    }
    // Takes the fixture's context and changes two fields: the member, and the table, which points
    // the shared client functions at the debarred list instead of the client master.
    limits::ClientContext DebarredContext(const char* member = kMember) {
        limits::ClientContext c = Context();
        c.memberId = member;
        c.table = &limits::DebarredClientTable();
        return c;
    }
    // A failed ASSERT_EQ leaves this helper but not its caller: the failure is recorded with the
    // account's name and the test goes on without that row.
    void Debar(const char* account, const char* name, const char* participant = "", const char* pan = "",
               const char* member = kMember) {
        ASSERT_EQ(db_.AddDebarredClient(limits::MakeClientRecord(account, name, participant, pan,
                                                                 DebarredContext(member))),
                  0)
            << account;
    }
    // Reads the stored rows, not the list control, so it can be called after the dialog has
    // closed.
    std::vector<ldb_client_info> Debarred() {
        std::vector<ldb_client_info> out;
        limits::ReadMemberClients(DebarredContext(), out);
        return out;
    }
    // Into the account edit first, as the dealer starts a new client (its focus enables Add).
    void Fill(const char* account, const char* participant, const char* name, const char* pan) {
        ::SetFocus(Item(C::kAccount));
        Type(C::kAccount, account);
        Type(C::kParticipant, participant);
        Type(C::kName, name);
        Type(C::kPan, pan);
    }
};

// Most refused inputs break more than one rule, so the status shows which check comes first.
// ACCOUNT with participant NOSUCH and no name is refused for its account. N1 with NOSUCH and no
// name is refused for its participant, before the missing name is noticed.
TEST_F(DebarredClients, AddRefusesInOrderAndTakesAClientWithoutPanOrParticipant) {
    struct Refusal {
        const char *account, *participant, *name, *status;
        UINT focus;
    };
    // D1 comes last with an empty participant and a name: both pass, so the duplicate account is
    // what remains to refuse it. A missing name puts the focus on the account edit, not on the
    // name edit.
    const Refusal refusals[] = {
        {"ACCOUNT", "NOSUCH", "", "Account Number cannot be ACCOUNT", C::kAccount},
        {"DEM01", "NOSUCH", "", "Client Account Number cannot be trading member's own Trading Member Id.",
         C::kAccount},
        {"N1", "NOSUCH", "", " Participant is Invalid.", C::kParticipant},
        {"N1", "PART02", "", "Enter Complete Details", C::kAccount},
        {"D1", "", "AGAIN", " Account No. Already Exists ", C::kAccount},
    };
    // The steps are collected here and run later, inside the dialog's modal loop.
    std::vector<std::function<void()>> steps;
    for (const Refusal& r : refusals)
        steps.push_back([this, r] {
            // r was copied into the step, because the step runs after the loop over the refusals
            // has ended.
            Fill(r.account, r.participant, r.name, "");
            Press(C::kAdd);
            EXPECT_EQ(Status(), r.status) << r.account;
            EXPECT_TRUE(Focused(r.focus)) << r.status;
        });
    steps.push_back([this] {
        // Cleared first, so the 1 expected below must come from the add and not from SetUp.
        g_DebarredClientsPresent = 0;
        Fill("N1", "", "NOPAN", "");
        Press(C::kAdd);
        EXPECT_EQ(Status(), " Add Successful ");
        EXPECT_EQ(g_DebarredClientsPresent.load(), 1);
        // No search was pressed in these steps, so three rows show that Add loads the whole list:
        // D1, D2 and the new N1, which is left selected at index 2.
        ASSERT_EQ(dialog->List().GetItemCount(), 3);
        EXPECT_EQ(dialog->List().GetNextItem(-1, LVNI_SELECTED), 2);
        EXPECT_EQ(dialog->List().GetItemText(2, C::kColPan), "");
    });
    steps.push_back([this] {
        // Twelve letters and digits; the client master's ten-character rule is not the debarred list's.
        Fill("N2", "PART02", "TWELVE", "ABCDE1234FGH");
        Press(C::kAdd);
        EXPECT_EQ(Status(), " Add Successful ");
        Save("debarred_clients_dialog.png");
    });
    Run(steps);
    const std::vector<ldb_client_info> rows = Debarred();
    // Two seeded rows and two added ones; the five refused inputs stored nothing. The added rows
    // follow the seeded ones, N1 at index 2 and N2 at index 3.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(localdb::FieldText(rows[2].account_number), "N1");
    EXPECT_EQ(localdb::FieldText(rows[2].participant_id), "");
    EXPECT_EQ(localdb::FieldText(rows[3].pan), "ABCDE1234FGH");
    EXPECT_EQ(rows[3].user_id, kUser);
    EXPECT_EQ(Accounts(), (std::vector<std::string>{"C1"}));  // the client master untouched
}

TEST_F(DebarredClients, ThePanEditTakesTwelveLettersAndDigitsAndNoUnderscore) {
    Run({[this] {
        ::SetFocus(Item(C::kPan));
        // Emptied so that the first entry read below belongs to the typing in this test.
        platform::display::ClearSoundLog();
        // The characters go in one by one as WM_CHAR, the way keys arrive, so that the edit can
        // refuse each of them. Of the 14 characters the underscore is dropped, which leaves
        // PANEXEMPT1234 with 13, and the final 4 goes beyond the twelve allowed.
        for (char c : std::string("PAN_EXEMPT1234")) ::SendMessage(Item(C::kPan), WM_CHAR, WPARAM(c), 0);
        EXPECT_EQ(Text(C::kPan), "PANEXEMPT123");
        const auto sounds = platform::display::SoundLog();
        ASSERT_FALSE(sounds.empty());
        // The underscore is the first character refused, so the first sound is the beep for it.
        // What the surplus 4 sounds like is not checked.
        EXPECT_EQ(sounds[0].kind, platform::display::SoundEvent::kBeep);
    }});
}

TEST_F(DebarredClients, ModifyTakesAnEmptyPanAndRefusesOneThatIsNotLettersAndDigits) {
    Run({
        [this] {
            Press(C::kSearch);
            ASSERT_EQ(dialog->List().GetItemCount(), 2);
            Click(0);
            // With a row selected, the first press brings its values into the edits; a later press
            // checks and stores what the edits then hold.
            Press(C::kModify);
            EXPECT_EQ(Text(C::kPan), "ABCDE1234F");
            // Type gets the underscore past the edit's own key filter. Without it the text would
            // be letters alone, which Modify takes at this length, so the refusal shows that
            // Modify checks the PAN itself.
            Type(C::kPan, "PAN_EXEMPT");
            Press(C::kModify);
            EXPECT_EQ(Status(), "Invalid PAN");
            EXPECT_TRUE(Focused(C::kPan));
            Type(C::kPan, "");
            // Queued before the press, because the question comes up while Press is still running.
            platform::MessageBoxService::Instance().PushAnswer(IDYES);
            Press(C::kModify);
            EXPECT_EQ(Status(), " Client Modified Successfully ");
        },
        [this] {
            Click(1);
            Press(C::kModify);
            Type(C::kPan, "ABC");  // any length up to the edit's twelve
            platform::MessageBoxService::Instance().PushAnswer(IDYES);
            Press(C::kModify);
            EXPECT_EQ(Status(), " Client Modified Successfully ");
        },
    });
    // Read back after the dialog has closed: D1 has lost its PAN and D2, which had none, has
    // gained one.
    EXPECT_EQ(localdb::FieldText(Debarred()[0].pan), "");
    EXPECT_EQ(localdb::FieldText(Debarred()[1].pan), "ABC");
}

TEST_F(DebarredClients, DeletingTheLastClientClearsTheFlagAndAnEmptySearchDoesNot) {
    // Delete leaves the order-entry defaults alone.
    ldb_ord_default_info& defaults = session.GetOrderDefaultHolder().GetOrderDefault(1);
    // D2 is made the default account of a client order, so a delete that also cleared matching
    // defaults would show at the end of the test.
    defaults.pro_client = 2;
    Put(defaults.account_number, "D2");
    Run({
        [this] {
            Type(C::kAccount, "NOSUCH");
            Press(C::kSearch);
            EXPECT_EQ(Status(), "No records found.");
            // The search emptied the list, yet D1 and D2 are still in the table: the flag follows
            // the table and not what the list shows.
            EXPECT_EQ(g_DebarredClientsPresent.load(), 1);
            // An empty account lifts the filter, so the next search finds both clients again.
            Type(C::kAccount, "");
            Press(C::kSearch);
            ASSERT_EQ(dialog->List().GetItemCount(), 2);
            Click(0);
            platform::MessageBoxService::Instance().PushAnswer(IDYES);
            Press(C::kDelete);
            EXPECT_EQ(Status(), " Delete Successful ");
            // D1 is gone but D2 remains, so the flag must hold until the next delete.
            EXPECT_EQ(g_DebarredClientsPresent.load(), 1);
        },
        [this] {
            Press(C::kSelectAll);
            platform::MessageBoxService::Instance().PushAnswer(IDYES);
            Press(C::kDelete);
            EXPECT_EQ(Status(), " Delete Successful ");
            EXPECT_EQ(dialog->List().GetItemCount(), 0);
            EXPECT_EQ(g_DebarredClientsPresent.load(), 0);
        },
    });
    EXPECT_TRUE(Debarred().empty());
    EXPECT_EQ(localdb::FieldText(session.GetOrderDefaultHolder().GetOrderDefault(1).account_number), "D2");
}

TEST_F(DebarredClients, AnotherMembersDebarredClientKeepsTheFlagWhenTheListIsEmpty) {
    // Same table, other member: this row must count for the flag although the dialog does not list
    // it.
    Debar("X1", "ELSEWHERE", "", "", "ELSE1");
    Run({[this] {
        Press(C::kSearch);
        Press(C::kSelectAll);
        platform::MessageBoxService::Instance().PushAnswer(IDYES);
        Press(C::kDelete);
        // Both of this member's clients are deleted, and X1 is neither listed nor caught by Select
        // All.
        EXPECT_EQ(dialog->List().GetItemCount(), 0);
        EXPECT_EQ(g_DebarredClientsPresent.load(), 1);
    }});
    EXPECT_EQ(db_.IsDebarredClient("X1", "ELSE1"), -5);
}

// An answer for the file dialog as if the dealer had picked this path and pressed OK.
platform::fw::CommonDialogAnswer Chosen(const char* path) {
    platform::fw::CommonDialogAnswer a;
    a.ok = true;
    a.path = path;
    return a;
}

TEST_F(DebarredClients, LeavingWritesNoBackupAndLeavesTheClientMasterFolders) {
    ASSERT_TRUE(platform::CreateFolderTree("L:\\saves"));
    // A marker value naming a folder that exists. The dialog must neither start from it nor write
    // over it, which the comparison after the second run confirms.
    CAppRegistry().SetUserValue("ClientMasterPath", "L:\\saves|L:\\saves", 1);
    auto& files = platform::fw::CommonDialogService::Instance();
    // The service is one shared instance, so it is emptied before the test and again after the
    // save: an answer left behind would reach the next file dialog.
    files.Clear();
    Run({[this, &files] {
        // The folders are the user's: the client master's are not read.
        EXPECT_EQ(dialog->SaveFolder(), "L:\\VranCDData-QWX\\CD\\User1234");
        files.PushAnswer(Chosen("L:\\saves\\debarred.txt"));
        Press(C::kSave);
        EXPECT_EQ(Status(), " Client details saved in file successfully ");
        // The save folder follows the chosen file, here L:\saves from L:\saves\debarred.txt, for
        // this dialog object alone: the stored setting stays as it was.
        EXPECT_EQ(dialog->SaveFolder(), "L:\\saves");
    }});
    files.Clear();
    // Esc with nothing loaded leaves as Exit does.
    dialog = std::make_unique<CDebarredClient>(nullptr);
    testsupport::ModalScript script;
    script.Add([this] {
        // The script is started before DoModal creates the window, so the step returns false to be
        // tried again until the dialog is visible.
        if (!dialog->GetSafeHwnd() || !::IsWindowVisible(dialog->GetSafeHwnd())) return false;
        // IDCANCEL is the command a dialog gets for Esc.
        dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    // This must come before DoModal, which does not return until the script has closed the dialog.
    script.Start();
    dialog->DoModal();
    EXPECT_TRUE(script.Done());
    std::string paths;
    CAppRegistry().GetUserValue("ClientMasterPath", paths, 1);
    EXPECT_EQ(paths, "L:\\saves|L:\\saves");
    EXPECT_FALSE(platform::FileExists("L:\\VranCDDB-QWX\\BACKUP\\CLDEM01.dat"));
    std::ifstream in(Native("L:\\saves\\debarred.txt"), std::ios::binary);
    std::string first;
    // getline stops at the LF and the file is opened as binary, so the CR stays in the text and
    // shows that the line ends with CR LF. The fields are padded to fixed widths before their
    // commas: D1 to 10 characters, ABCDE1234F to 12.
    std::getline(in, first);
    EXPECT_EQ(first, "D1        ,FIRST                    ,PART01      ,ABCDE1234F  ,\r");
    EXPECT_TRUE(platform::MessageBoxService::Instance().Texts().empty());
}

}  // namespace
