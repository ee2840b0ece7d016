// The project's properties sheet driven as the user drives it: what each page shows, how its
// values reach the document, when the document counts as changed, and the rules of the site
// addresses, the imported values and the report folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "app/services/AppServices.h"
#include "app/document/ZubrinDoc.h"
#include "engines/db/ProfileFields.h"
#include "resources/resource.h"
#include "tests/fakeengine/EngineFixtures.h"
#include "ui/dialogs/ImportProperties.h"
#include "ui/dialogs/fields/ModifyNV.h"
#include "ui/sheets/project/ZubSheet.h"
#include "ui/tests/project/ProjectDriver.h"
#include "ui/tests/project/ProjectFixture.h"

namespace {

using namespace projtest;

// The steps tell the sheet apart from the other dialogs by this id: DialogWith returns the active
// dialog only when it holds a control of it, so the field editors, message boxes and the folder
// browser are passed over while they are open.
const int kApplyButton = 0x3021;

// Turns the list's value into a std::string through c_str, so the expectations compare by content
// with string literals.
std::string Value(const CNVList& list, const char* key) { return list.GetValue(key).c_str(); }

// Opens the sheet on the document, runs the steps (the first ones find the sheet by then).
INT_PTR RunSheet(CZubrinDoc* doc, int page, bool withApply, const std::vector<Step>& steps) {
  // Drive runs the opener, which blocks in DoModal while the steps tick; the value returned is
  // DoModal's, which the tests below expect as IDOK or IDCANCEL.
  return Drive(
      [&] {
        // The sheet lives on this lambda's stack for the whole modal loop; doc is captured by
        // reference and must outlive the run.
        CZubSheet sheet(static_cast<UINT>(page), nullptr, doc);
        // The runs made without Apply still find the sheet through kApplyButton and still expect
        // IDOK.
        if (!withApply) sheet.HideApply();
        return sheet.DoModal();
      },
      steps);
}

// The press is posted rather than sent, so the sheet handles it in its own loop after the step
// returns; a question it raises then does not hold up the timer's steps.
Step PressSheet(int button) {
  return [button] {
    HWND sheet = DialogWith(kApplyButton);
    // Until the sheet is up the step answers false and is tried again on the next tick.
    if (!sheet) return false;
    ::PostMessageA(sheet, PSM_PRESSBUTTON, button, 0);
    return true;
  };
}

// A step on the sheet's current page, once the sheet shows.
Step OnPage(std::function<void(HWND page)> act) {
  return [act] {
    // The page is looked up on each attempt, so a step placed after a page switch acts on the page
    // then shown.
    HWND sheet = DialogWith(kApplyButton);
    HWND page = sheet ? CurrentPage(sheet) : nullptr;
    if (!page) return false;
    // Whatever act sends is handled before it returns, so the next step sees its effects.
    act(page);
    return true;
  };
}

// CheckDlgButton only changes the box's state. The BN_CLICKED sent afterwards lets the page's
// handler open or close the controls that depend on the box, as a user's click would.
void Check(HWND page, int id, bool on) {
  ::CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
  ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
}

}  // namespace

TEST(ProjectSheetRules, SiteAddressesAreStoredOneALineEachWithOnePrefix) {
  struct Case {
    const char* why;
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"one prefix kept, the other kind replaced", "http://www.a.example http:\\\\www.b.example",
       "http://www.a.example\r\nhttp://www.b.example"},
      {"no prefix gets one", "www.c.example", "http://www.c.example"},
      {"line breaks and runs of blanks separate", "  www.a.example\r\n\r\nhttp://www.b.example  \n",
       "http://www.a.example\r\nhttp://www.b.example"},
      {"only the first prefix of a word goes", "http://http://www.d.example",
       "http://http://www.d.example"},
      {"nothing stays nothing", "  \r\n ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The last case shows that input made only of blanks and line breaks yields an empty string,
    // not an empty line.
    EXPECT_STREQ(CZubSubmitInfo::NormaliseSiteUrls(c.typed), c.stored);
  }
}

TEST(ProjectSheetRules, AnImportFillsTitleKeywordsAndEveryDescription) {
  struct Case {
    const char* keywords;
    const char* spaced;
  };
  // Keywords written with a comma and a blank keep their blanks; written with commas alone
  // they run together where the commas were.
  const Case cases[] = {
      {"bikes, boards, rentals", "bikes boards rentals"},
      {"bikes,boards,rentals", "bikesboardsrentals"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keywords);
    CNVList profile;
    profile.SetAt("EMAIL", "owner@site.test");
    // EMAIL is set beforehand to check that TakeImport leaves keys it does not fill as they were.
    CZubSubmitInfo::TakeImport(profile, "Bikes & Boards", "Repairs since 1982", c.keywords);
    EXPECT_EQ(Value(profile, "TITLE"), "Bikes & Boards");
    EXPECT_EQ(Value(profile, "KEYWORDS_COMMA"), c.keywords);
    EXPECT_EQ(Value(profile, "KEYWORDS_SPACE"), c.spaced);
    EXPECT_EQ(Value(profile, "EMAIL"), "owner@site.test");
    // Three description keys times eight suffixes gives 24 keys, every one expected to hold the
    // same imported description.
    for (const char* key : {"ONELINEDESC", "SHORTDESC", "LONGDESC"})
      for (const char* suffix : {"", "_BR", "_DE", "_FR", "_IT", "_NL", "_SE", "_MX"})
        EXPECT_EQ(Value(profile, (std::string(key) + suffix).c_str()), "Repairs since 1982")
            << key << suffix;
  }
}

// Every case within one test shares the fixture's document, so each case sets the engines and
// values it relies on.
class ProjectSheetTest : public ProjectFixture {};

// Engine fields show while their engine takes part; general fields while an enabled engine's
// submission uses them; each group holds its fields in the order of their keys.
TEST_F(ProjectSheetTest, TheFieldTreeShowsWhatTheEnabledEnginesNeed) {
  struct Case {
    std::vector<const char*> enabled;
    const char* outline;
  };
  // No enabled engine gives an empty outline: not even an empty Common group.
  const Case cases[] = {
      {{}, ""},
      {{"Alpha Search"}, "Common[E-mail address,Site address]"},
      {{"Biwe"},
       "Biwe[Biwe location,Biwe password];"
       "Common[E-mail address,One-line description,Phone,Site title,Site address]"},
      {{"Tasmania Online"}, "Common[E-mail address,Site type,Site address];Tasmania Online[Tasmanian site]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outline);
    // The engines are chosen before the sheet opens; the outline is read from the page once it
    // shows.
    EnableOnly(c.enabled);
    std::string outline;
    // Each run ends with Cancel, so the document goes into the next case as it was.
    RunSheet(doc.get(), CZubSheet::kFields, true,
             {OnPage([&](HWND page) { outline = TreeOutline(::GetDlgItem(page, IDC_FIELDS_TREE)); }),
              PressSheet(PSBTN_CANCEL)});
    EXPECT_EQ(outline, c.outline);
  }
}

// A member's password sends one directory's submission through its member form, which asks for
// fields of its own: the tree lists the fields of the form that would go out, with the password
// the document holds and with one typed on the page.
TEST_F(ProjectSheetTest, AMembersPasswordListsTheFieldsOfTheMemberForm) {
  // The fixture's engine list for the fake server's port, plus one directory whose resubmit form
  // also carries #PHONE#. Phone is the only difference between the guest and member outlines
  // below.
  const std::string engines =
      zbtest::FixtureForPort("engines.src.dat", fake.Port()) +
      "\n[QuestFinder]\nenabled=1\nicon=3\ncategory=Directory\n"
      "submit=" + fake.Url("/alpha/addurl?url=#URL_WITH_PREFIX#") + "\n"
      "resubmit=" + fake.Url("/alpha/addurl?url=#URL_WITH_PREFIX#&phone=#PHONE#") + "\n";
  // Opened in binary, so the "\n" separators are written as they stand.
  FILE* file = fopen((folder.Path() + "engines.dat").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fwrite(engines.data(), 1, engines.size(), file);
  fclose(file);
  // The groups come in the order of their first field's key.
  const char* const guest = "QuestFinder[QuestFinder category,QuestFinder password];Common[Site address]";
  // Phone, whose key PHONE sorts before the QUESTFINDER_PASSWORD key, moves Common ahead. In the
  // guest outline, Common's only field is Site address (URL_WITH_PREFIX, as the fields test below
  // shows), which sorts after it.
  const char* const member =
      "Common[Phone,Site address];QuestFinder[QuestFinder category,QuestFinder password]";
  struct Case {
    const char* held;   // the password the document holds
    const char* typed;  // typed into the password's editor on the page; null: no edit
    const char* before;
    const char* after;
  };
  // The last two cases switch forms within one visit to the page: typing a password turns the
  // guest outline into the member one, and clearing the held password turns it back.
  const Case cases[] = {
      {"", nullptr, guest, guest},
      {"secret", nullptr, member, member},
      {"", "secret", guest, member},
      {"secret", "", member, guest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.held) + " / " + (c.typed ? c.typed : "(no edit)"));
    // A fresh document for each case, so a password held by an earlier case cannot carry over;
    // OnNewDocument must succeed before the profile is touched.
    doc = std::make_unique<CZubrinDoc>();
    ASSERT_TRUE(doc->OnNewDocument());
    EnableOnly({"QuestFinder"});
    doc->m_profile.SetAt("QUESTFINDER_PASSWORD", c.held);
    std::string before, after, selected;
    std::vector<Step> steps = {OnPage([&](HWND page) {
      HWND tree = ::GetDlgItem(page, IDC_FIELDS_TREE);
      // before and after start out equal, so a case without an edit checks that the outline stays
      // as it was.
      before = after = TreeOutline(tree);
      if (!c.typed) return;
      // The field is looked up under its group, not among the roots. The tree's selection must be
      // on it before the edit button is clicked, because the editor opens for the selected field.
      HTREEITEM item = FindTreeItem(tree, FindTreeItem(tree, nullptr, "QuestFinder"),
                                    "QuestFinder password");
      ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
      // Click posts the press, so the editor opens only after this step returns; the next step
      // waits for it.
      Click(page, IDC_FIELDS_EDIT);
    })};
    if (c.typed) {
      // c is captured by reference; it lives until RunSheet returns within the same iteration.
      steps.push_back([&c] {
        // The password uses the single-line editor, IDC_NV_EDIT; the site address uses the
        // multi-line one.
        HWND editor = DialogWith(IDC_NV_EDIT);
        if (!editor) return false;
        SetText(editor, IDC_NV_EDIT, c.typed);
        Click(editor, IDOK);
        return true;
      });
      // DialogWith finds the sheet again only once the editor has closed, so this step reads the
      // tree after the edit has taken effect.
      steps.push_back(OnPage([&](HWND page) {
        HWND tree = ::GetDlgItem(page, IDC_FIELDS_TREE);
        after = TreeOutline(tree);
        // The buffer is zeroed, so without a selection the text read stays empty instead of
        // holding leftover bytes.
        char text[64] = {};
        TVITEMA item = {};
        item.mask = TVIF_TEXT;
        item.hItem = TreeView_GetSelection(tree);
        item.pszText = text;
        item.cchTextMax = sizeof text;
        if (item.hItem) ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        selected = text;
      }));
    }
    steps.push_back(PressSheet(PSBTN_CANCEL));
    RunSheet(doc.get(), CZubSheet::kFields, true, steps);
    EXPECT_EQ(before, c.before);
    EXPECT_EQ(after, c.after);
    if (c.typed) {
      // The outline is rebuilt after the edit, yet the same field must still be the selected one.
      EXPECT_EQ(selected, "QuestFinder password");  // the edited field stays chosen
    }
  }
}

// Each page's values reach the document with OK and mark it changed.
TEST_F(ProjectSheetTest, EachPagesValuesReachTheDocument) {
  EnableOnly({"Alpha Search"});
  struct Case {
    const char* why;
    int page;
    std::vector<Step> edits;
    std::function<void()> verify;
  };
  // The verify lambdas capture a raw pointer and a copy of the path by value; they run after
  // RunSheet, within the loop.
  CZubrinDoc* d = doc.get();
  std::string folderPath = folder.Path();
  const Case cases[] = {
      {"the rules", CZubSheet::kRules,
       {OnPage([](HWND page) {
         Check(page, IDC_RULES_AUTO, true);
         ::CheckRadioButton(page, IDC_RULES_WHEN_RANK, IDC_RULES_WHEN_PAGE, IDC_RULES_WHEN_PAGE);
         Check(page, IDC_RULES_WHEN_PAGE, true);
         SetText(page, IDC_RULES_PAGENO, "3");
         ::SendDlgItemMessageA(page, IDC_RULES_LIMIT, CB_SETCURSEL, 1, 0);
       })},
       [d] {
         EXPECT_EQ(d->m_submitAuto, 1);
         EXPECT_EQ(d->m_submitWhen, 1);
         EXPECT_EQ(d->m_submitPageNo, 3);
         EXPECT_EQ(d->m_limitTo, 1);
       }},
      {"the mail", CZubSheet::kMail,
       {OnPage([](HWND page) {
         SetText(page, IDC_MAIL_TO, "boss@site.test");
         SetText(page, IDC_MAIL_CC, "team@site.test");
         SetText(page, IDC_MAIL_FROM, "ranks@site.test");
         SetText(page, IDC_MAIL_SUBJECT, "This month");
         SetText(page, IDC_MAIL_BODY, "Line one\r\nLine two");
       })},
       [d] {
         EXPECT_STREQ(d->m_reportTo, "boss@site.test");
         EXPECT_STREQ(d->m_emailCc, "team@site.test");
         EXPECT_STREQ(d->m_emailFrom, "ranks@site.test");
         EXPECT_STREQ(d->m_emailSubject, "This month");
         EXPECT_STREQ(d->m_emailBody, "Line one\r\nLine two");
       }},
      {"the folder, its last backslash dropped", CZubSheet::kOutput,
       {OnPage([folderPath](HWND page) { SetText(page, IDC_OUTPUT_FOLDER, folderPath.c_str()); })},
       [d, folderPath] {
         // The stored folder is the typed one minus its last character, the trailing backslash.
         EXPECT_EQ(std::string(d->m_reportsDir), folderPath.substr(0, folderPath.size() - 1));
       }},
      {"a site field through its editor", CZubSheet::kFields,
       {OnPage([](HWND page) {
          HWND tree = ::GetDlgItem(page, IDC_FIELDS_TREE);
          HTREEITEM common = FindTreeItem(tree, nullptr, "Common");
          ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET,
                         reinterpret_cast<LPARAM>(FindTreeItem(tree, common, "Site address")));
          Click(page, IDC_FIELDS_EDIT);
        }),
        [] {
          // Site address opens the multi-line editor, so this step waits for IDC_NV_MULTIEDIT.
          HWND editor = DialogWith(IDC_NV_MULTIEDIT);
          if (!editor) return false;
          // This is the same text as the first NormaliseSiteUrls case, so the stored value is that
          // case's result.
          SetText(editor, IDC_NV_MULTIEDIT, "www.a.example http:\\\\www.b.example");
          Click(editor, IDOK);
          return true;
        },
        [] { return DialogWith(kApplyButton) != nullptr; }},
       [d] {
         EXPECT_EQ(Value(d->m_profile, "URL_WITH_PREFIX"),
                   "http://www.a.example\r\nhttp://www.b.example");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The flag is cleared before each case, so IsModified shows that this case's OK marked the
    // document.
    doc->SetModifiedFlag(FALSE);
    std::vector<Step> steps = c.edits;
    steps.push_back(PressSheet(PSBTN_OK));
    EXPECT_EQ(RunSheet(doc.get(), c.page, false, steps), IDOK);
    c.verify();
    EXPECT_TRUE(doc->IsModified()) << "a change that is not marked is lost on close";
  }
}

// OK over every page without a change leaves the document unchanged; Cancel after changes on
// every page leaves the document as it was.
TEST_F(ProjectSheetTest, NoChangeMarksNothingAndCancelDiscards) {
  EnableOnly({"Alpha Search"});
  // Set empty, and the Cancel run below expects it to stay empty.
  doc->m_reportsDir = "";
  doc->m_profile.SetAt("EMAIL", "owner@site.test");
  // Builds one step per page, 0 to 3. Each step selects its page with PSM_SETCURSEL and then hands
  // it to act, so a run visits four pages.
  auto visitAll = [](std::function<void(HWND)> act) {
    std::vector<Step> steps;
    for (int page = 0; page < 4; ++page)
      steps.push_back([page, act] {
        HWND sheet = DialogWith(kApplyButton);
        if (!sheet) return false;
        ::SendMessageA(sheet, PSM_SETCURSEL, page, 0);
        act(CurrentPage(sheet));
        return true;
      });
    return steps;
  };
  for (bool withApply : {true, false}) {
    SCOPED_TRACE(withApply ? "with Apply" : "without Apply");
    doc->SetModifiedFlag(FALSE);
    // Every page is opened and left without an edit; the visits alone must not mark the document.
    std::vector<Step> steps = visitAll([](HWND) {});
    steps.push_back(PressSheet(PSBTN_OK));
    EXPECT_EQ(RunSheet(doc.get(), 0, withApply, steps), IDOK);
    EXPECT_FALSE(doc->IsModified());
  }

  // Each page holds only some of these ids, and GetDlgItem is null for the others, so "77" goes
  // into the recipient, the folder and the ranking, each on its own page.
  std::vector<Step> steps = visitAll([](HWND page) {
    for (int id : {IDC_MAIL_TO, IDC_OUTPUT_FOLDER, IDC_RULES_RANKING})
      if (::GetDlgItem(page, id)) SetText(page, id, "77");
    if (::GetDlgItem(page, IDC_RULES_AUTO)) Check(page, IDC_RULES_AUTO, true);
  });
  // The output page is left without a folder check: the steps end on it.
  steps.push_back(PressSheet(PSBTN_CANCEL));
  // The run starts on page 0, whatever page was shown last, so the steps cover every page in
  // order.
  EXPECT_EQ(RunSheet(doc.get(), 0, true, steps), IDCANCEL);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_STREQ(doc->m_reportTo, "");
  EXPECT_EQ(doc->m_submitAuto, 0);
  // The ranking keeps its earlier value, 10, although 77 was typed.
  EXPECT_EQ(doc->m_submitRanking, 10);
  EXPECT_STREQ(doc->m_reportsDir, "");
}

// Apply hands the changes over at once; a second Apply with nothing new changes nothing.
TEST_F(ProjectSheetTest, ApplyHandsOverOnce) {
  // Each flag starts out opposite to what is expected, so a step that never ran fails its check.
  bool modifiedAfterApply = false, modifiedAfterSecond = true;
  RunSheet(doc.get(), CZubSheet::kMail, true,
           {OnPage([](HWND page) { SetText(page, IDC_MAIL_TO, "boss@site.test"); }),
            PressSheet(PSBTN_APPLYNOW),
            [&] {
              modifiedAfterApply = doc->IsModified();
              // The flag is cleared here, so the second Apply is judged on its own.
              doc->SetModifiedFlag(FALSE);
              return true;
            },
            PressSheet(PSBTN_APPLYNOW),
            [&] {
              modifiedAfterSecond = doc->IsModified();
              return true;
            },
            PressSheet(PSBTN_CANCEL)});
  EXPECT_TRUE(modifiedAfterApply);
  EXPECT_FALSE(modifiedAfterSecond);
  EXPECT_STREQ(doc->m_reportTo, "boss@site.test");
}

// While automatic submission is off nothing of it can be set; on, the rank and page rules
// follow the choice between them, and submitting to every unlisted engine leaves them out.
TEST_F(ProjectSheetTest, TheRulesEnableWhatApplies) {
  struct Case {
    int autoOn, notListed, when;
    bool notListedBox, radios, ranking, pageNo, limit;
  };
  // Each row reads autoOn, notListed, when, then the expected states. For example, row {1,0,1} has
  // submission on, listed engines only and the page rule chosen, so the page number is open and
  // the ranking closed.
  const Case cases[] = {
      {0, 0, 0, false, false, false, false, false},
      {0, 1, 1, false, false, false, false, false},
      {1, 0, 0, true, true, true, false, true},
      {1, 0, 1, true, true, false, true, true},
      {1, 1, 0, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.autoOn << c.notListed << c.when);
    // These are set before the sheet opens, so the page's first state comes from them.
    doc->m_submitAuto = c.autoOn;
    doc->m_submitNotListed = c.notListed;
    doc->m_submitWhen = c.when;
    RunSheet(doc.get(), CZubSheet::kRules, true,
             {OnPage([&](HWND page) {
                EXPECT_EQ(Enabled(page, IDC_RULES_NOTLISTED), c.notListedBox);
                EXPECT_EQ(Enabled(page, IDC_RULES_WHEN_RANK), c.radios);
                EXPECT_EQ(Enabled(page, IDC_RULES_WHEN_PAGE), c.radios);
                EXPECT_EQ(Enabled(page, IDC_RULES_RANKING), c.ranking);
                EXPECT_EQ(Enabled(page, IDC_RULES_PAGENO), c.pageNo);
                EXPECT_EQ(Enabled(page, IDC_RULES_LIMIT), c.limit);
              }),
              PressSheet(PSBTN_CANCEL)});
  }
}

TEST_F(ProjectSheetTest, WithoutARecipientTheOtherMailFieldsAreClosed) {
  std::vector<std::pair<bool, bool>> seen;
  auto look = [&](HWND page) {
    // Each look records whether CC and the body are enabled.
    seen.push_back({Enabled(page, IDC_MAIL_CC), Enabled(page, IDC_MAIL_BODY)});
  };
  // The page reacts to the recipient typed while it runs: no OK or Apply happens between the three
  // looks.
  RunSheet(doc.get(), CZubSheet::kMail, true,
           {OnPage(look), OnPage([](HWND page) { SetText(page, IDC_MAIL_TO, "boss@site.test"); }),
            OnPage(look), OnPage([](HWND page) { SetText(page, IDC_MAIL_TO, ""); }), OnPage(look),
            PressSheet(PSBTN_CANCEL)});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(false, false));
  EXPECT_EQ(seen[1], std::make_pair(true, true));
  EXPECT_EQ(seen[2], std::make_pair(false, false));
}

// A missing report folder is offered for creation; No keeps the user on the page.
TEST_F(ProjectSheetTest, AMissingFolderIsOfferedForCreation) {
  // Two levels below the fixture's folder, so creating it also makes its parent; both are removed
  // at the end.
  const std::string missing = folder.File("reports\\march");
  struct Case {
    int answer;
    INT_PTR result;
    bool created;
  };
  // No comes first, so the folder is still missing when Yes is tried.
  for (const Case& c : {Case{IDNO, IDCANCEL, false}, Case{IDYES, IDOK, true}}) {
    SCOPED_TRACE(c.answer == IDYES ? "yes" : "no");
    // s_boxes collects the texts of the boxes shown; it is compared with the question's text
    // below.
    AnswerBoxes(c.answer);
    s_boxes.clear();
    bool stayed = false;
    std::vector<Step> steps = {
        OnPage([&](HWND page) { SetText(page, IDC_OUTPUT_FOLDER, (missing + "\\").c_str()); }),
        PressSheet(PSBTN_OK)};
    // Kept on the page, the user gives up.
    if (!c.created)
      steps.push_back([&] {
        HWND sheet = DialogWith(kApplyButton);
        // Waits until the question has been asked, so the page is checked after No has been
        // answered.
        if (!sheet || s_boxes.empty()) return false;
        stayed = ::GetDlgItem(CurrentPage(sheet), IDC_OUTPUT_FOLDER) != nullptr;
        ::PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        return true;
      });
    INT_PTR result = RunSheet(doc.get(), CZubSheet::kOutput, true, steps);
    EXPECT_EQ(result, c.result);
    // Exactly one question is asked in either case.
    ASSERT_EQ(s_boxes.size(), 1u);
    EXPECT_EQ(s_boxes[0], std::string(LoadResString(IDS_PROJECT_CREATE_FOLDER)));
    EXPECT_EQ(stayed, !c.created);
    EXPECT_EQ(::GetFileAttributesA(missing.c_str()) != INVALID_FILE_ATTRIBUTES, c.created);
    // The trailing backslash typed is not kept: the stored folder equals missing without it.
    EXPECT_EQ(std::string(doc->m_reportsDir), c.created ? missing : "");
  }
  ::RemoveDirectoryA(missing.c_str());
  ::RemoveDirectoryA(folder.File("reports").c_str());
}

// The project's folder, missing and left as it was, does not hold the page: the page keys go on
// to the other pages without a question; a folder typed since is still asked for.
TEST_F(ProjectSheetTest, AnUntouchedMissingFolderLetsTheUserLeaveThePage) {
  const std::string missing = folder.File("reports\\april");
  struct Case {
    const char* why;
    bool type;
    std::string typed;
    size_t asked;
    bool left;
  };
  // Typing again the very path the document holds counts as untouched; one extra character makes
  // the page ask once.
  const Case cases[] = {
      {"untouched", false, "", 0, true},
      {"typed again as it was", true, missing, 0, true},
      {"typed elsewhere", true, missing + "x", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The document holds the missing folder in each case, and every question is answered No, so
    // the folder is never created.
    doc->m_reportsDir = missing.c_str();
    AnswerBoxes(IDNO);
    s_boxes.clear();
    bool left = false;
    RunSheet(doc.get(), CZubSheet::kOutput, true,
             {OnPage([&](HWND page) {
                if (c.type) SetText(page, IDC_OUTPUT_FOLDER, c.typed.c_str());
              }),
              [] {
                HWND sheet = DialogWith(kApplyButton);
                if (!sheet) return false;
                ::SendMessageA(sheet, PSM_SETCURSEL, CZubSheet::kFields, 0);
                return true;
              },
              OnPage([&](HWND page) {
                left = ::GetDlgItem(page, IDC_OUTPUT_FOLDER) == nullptr;
              }),
              PressSheet(PSBTN_CANCEL)});
    EXPECT_EQ(s_boxes.size(), c.asked);
    EXPECT_EQ(left, c.left);
    // The folder must still be missing after every case.
    EXPECT_EQ(::GetFileAttributesA(missing.c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

// The sheet opens where it was left; its caption names the project.
TEST_F(ProjectSheetTest, ItOpensOnThePageShownLast) {
  // A first run on the mail page makes it the last page shown.
  RunSheet(doc.get(), CZubSheet::kMail, true, {PressSheet(PSBTN_CANCEL)});
  EXPECT_EQ(LastProjectPage, CZubSheet::kMail);
  bool onMail = false;
  std::string caption;
  Drive(
      [&] {
        // Built without a page number, so the sheet opens on the last page shown.
        CZubSheet sheet(nullptr, doc.get());
        return sheet.DoModal();
      },
      {OnPage([&](HWND page) {
         onMail = ::GetDlgItem(page, IDC_MAIL_TO) != nullptr;
         char text[256] = {};
         ::GetWindowTextA(::GetParent(page), text, sizeof text);
         caption = text;
       }),
       PressSheet(PSBTN_CANCEL)});
  EXPECT_TRUE(onMail);
  // The caption must contain the project's name as the fixture's document holds it.
  EXPECT_NE(caption.find("Springfield Bikes"), std::string::npos) << caption;
}

// Every field the page can show has its label and its description in the language module.
TEST_F(ProjectSheetTest, EveryFieldHasItsTexts) {
  // The table ends with a row whose key is null. Every row's label and help ids must load a
  // non-empty text.
  for (const SiteProfileField* row = GetProfileFieldNames(); row->key; ++row) {
    SCOPED_TRACE(row->key);
    EXPECT_FALSE(LoadResString(row->labelId).IsEmpty());
    EXPECT_FALSE(LoadResString(row->helpId).IsEmpty());
  }
}

// A field's tip is its value; a category's only its last line (the category itself).
TEST_F(ProjectSheetTest, AFieldsTipIsItsValue) {
  EnableOnly({"Yahoo", "Alpha Search"});
  doc->m_profile.SetAt("EMAIL", "owner@site.test");
  // A category of two lines: only the second one is expected in the tip.
  doc->m_profile.SetAt("YAHOO_CATEGORY", "http://dir.example/arts/\nhttp://dir.example/arts/music/");
  struct Case {
    const char* group;
    const char* label;
    const char* tip;
  };
  // Site address holds no value, so its tip is empty; a group row gets an empty tip too.
  const Case cases[] = {
      {"Common", "E-mail address", "owner@site.test"},
      {"Yahoo", "Yahoo category", "http://dir.example/arts/music/"},
      {"Common", "Site address", ""},
      {"Yahoo", nullptr, ""},  // a group has none
  };
  std::vector<std::string> tips;
  RunSheet(doc.get(), CZubSheet::kFields, true,
           {OnPage([&](HWND page) {
              HWND tree = ::GetDlgItem(page, IDC_FIELDS_TREE);
              for (const Case& c : cases) {
                HTREEITEM item = FindTreeItem(tree, nullptr, c.group);
                if (c.label) item = FindTreeItem(tree, item, c.label);
                // The buffer starts as "stale", so a handler that leaves it untouched shows up as
                // a wrong tip rather than an empty one.
                char text[256] = "stale";
                NMTVGETINFOTIPA tip = {};
                tip.hdr.hwndFrom = tree;
                tip.hdr.idFrom = IDC_FIELDS_TREE;
                tip.hdr.code = TVN_GETINFOTIPA;
                tip.pszText = text;
                tip.cchTextMax = sizeof text;
                tip.hItem = item;
                ::SendMessageA(page, WM_NOTIFY, IDC_FIELDS_TREE, reinterpret_cast<LPARAM>(&tip));
                // A label not found is recorded as "no item", which matches none of the expected
                // tips.
                tips.push_back(item ? text : "no item");
              }
            }),
            PressSheet(PSBTN_CANCEL)});
  ASSERT_EQ(tips.size(), std::size(cases));
  for (size_t i = 0; i < tips.size(); ++i) EXPECT_EQ(tips[i], cases[i].tip) << i;
}

// The import reads the site's page and fills the fields in; the tree shows them filled. An
// editor that ends with Cancel changes nothing.
TEST_F(ProjectSheetTest, AnImportFillsTheFieldsAndACancelledEditorNothing) {
  EnableOnly({"Biwe"});
  fake.Route("/site/", zbtest::HttpResponse::Text(
                           "<html><head><title>Bikes &amp; Boards</title>\n"
                           "<meta name=\"description\" content=\"Repairs since 1982\">\n"
                           "<meta name=\"keywords\" content=\"bikes, boards\">\n</head></html>"));
  // The document's site address points at the fake server's page, which the import reads.
  doc->m_siteUrl = fake.Url("/site/").c_str();
  // The phone held beforehand; the cancelled edit must leave it as it is.
  doc->m_profile.SetAt("PHONE", "555-0100");
  int titleImageBefore = -1, titleImageAfter = -1;
  // Returns -1 when the label is not found under Common.
  auto imageOf = [](HWND page, const char* label) {
    HWND tree = ::GetDlgItem(page, IDC_FIELDS_TREE);
    TVITEMA item = {};
    item.mask = TVIF_IMAGE;
    item.hItem = FindTreeItem(tree, FindTreeItem(tree, nullptr, "Common"), label);
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return item.hItem ? item.iImage : -1;
  };
  INT_PTR result = RunSheet(
      doc.get(), CZubSheet::kFields, true,
      {OnPage([&](HWND page) {
         HWND tree = ::GetDlgItem(page, IDC_FIELDS_TREE);
         ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET,
                        reinterpret_cast<LPARAM>(FindTreeItem(tree, FindTreeItem(tree, nullptr, "Common"), "Phone")));
         Click(page, IDC_FIELDS_EDIT);
       }),
       [] {
         HWND editor = DialogWith(IDC_NV_EDIT);
         if (!editor) return false;
         SetText(editor, IDC_NV_EDIT, "555-0199");
         // The text is typed, then Cancel is pressed; the editor must not write it back.
         Click(editor, IDCANCEL);
         return true;
       },
       OnPage([&](HWND page) {
         titleImageBefore = imageOf(page, "Site title");
         Click(page, IDC_FIELDS_IMPORT);
       }),
       [] {
         // Waits for the import dialog, then starts the import with its start button.
         HWND import = DialogWith(IDC_IMPORT_START);
         if (!import) return false;
         Click(import, IDC_IMPORT_START);
         return true;
       },
       OnPage([&](HWND page) { titleImageAfter = imageOf(page, "Site title"); }),
       PressSheet(PSBTN_OK)});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Value(doc->m_profile, "PHONE"), "555-0100");
  // "&amp;" in the page's title arrives decoded as "&".
  EXPECT_EQ(Value(doc->m_profile, "TITLE"), "Bikes & Boards");
  EXPECT_EQ(Value(doc->m_profile, "KEYWORDS_COMMA"), "bikes, boards");
  EXPECT_EQ(Value(doc->m_profile, "KEYWORDS_SPACE"), "bikes boards");
  EXPECT_EQ(Value(doc->m_profile, "ONELINEDESC"), "Repairs since 1982");
  EXPECT_EQ(Value(doc->m_profile, "LONGDESC_MX"), "Repairs since 1982");
  EXPECT_TRUE(doc->IsModified());
  // The fixture's icons: 1 for an empty field, 2 for a filled one.
  EXPECT_EQ(titleImageBefore, 1);
  EXPECT_EQ(titleImageAfter, 2);
}

namespace {

// The colour a mark of the tree's image list is drawn in: the strongest of red, green and blue
// over the pixels it paints on white.
std::string ColourOfImage(HIMAGELIST images, int index) {
  const int size = 16;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size;
  // A negative height gives top-down rows; the order does not matter, since all pixels are summed.
  info.bmiHeader.biHeight = -size;
  info.bmiHeader.biPlanes = 1;
  // 32 bits per pixel, so each pixel is exactly one RGBQUAD of the section's bits.
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  RECT all = {0, 0, size, size};
  ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ::ImageList_Draw(images, index, dc, 0, 0, ILD_NORMAL);
  ::GdiFlush();
  long sum[3] = {};  // red, green, blue
  const auto* pixels = static_cast<const RGBQUAD*>(bits);
  for (int i = 0; i < size * size; ++i) {
    const RGBQUAD& p = pixels[i];
    // Pure white pixels are skipped; every other pixel, grey outlines included, adds to all three
    // sums.
    if (p.rgbRed == 255 && p.rgbGreen == 255 && p.rgbBlue == 255) continue;
    sum[0] += p.rgbRed;
    sum[1] += p.rgbGreen;
    sum[2] += p.rgbBlue;
  }
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  const char* names[] = {"red", "green", "blue"};
  int strongest = 0;
  for (int c = 1; c < 3; ++c)
    if (sum[c] > sum[strongest]) strongest = c;
  // Ties go to the earlier colour, since the comparison is strict. For example, sums {300, 0, 120}
  // give "red"; a mark that painted nothing gives "none".
  return sum[strongest] > 0 ? names[strongest] : "none";
}

}  // namespace

// The legend over the fields says what their marks mean, naming each mark by the colour the page
// draws it in: one for a field filled in, another for a field still empty.
TEST_F(ProjectSheetTest, TheLegendNamesTheColourOfEachMark) {
  EnableOnly({"Alpha Search"});
  doc->m_profile.SetAt("EMAIL", "owner@site.test");
  // An empty site address gives a field with the empty mark, next to the filled e-mail field.
  doc->m_profile.SetAt("URL_WITH_PREFIX", "");
  std::string legend, filled, empty;
  RunSheet(doc.get(), CZubSheet::kFields, true,
           {OnPage([&](HWND page) {
              // The text of the first Static child that has some text becomes the legend; a Static
              // without text leaves the legend empty, so the search goes on.
              for (HWND child = ::GetWindow(page, GW_CHILD); child && legend.empty();
                   child = ::GetWindow(child, GW_HWNDNEXT)) {
                char cls[32] = {}, text[512] = {};
                ::GetClassNameA(child, cls, sizeof cls);
                ::GetWindowTextA(child, text, sizeof text);
                if (lstrcmpiA(cls, "Static") == 0) legend = text;
              }
              HWND tree = ::GetDlgItem(page, IDC_FIELDS_TREE);
              auto images = reinterpret_cast<HIMAGELIST>(
                  ::SendMessageA(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
              HTREEITEM common = FindTreeItem(tree, nullptr, "Common");
              auto colourOf = [&](const char* label) {
                TVITEMA item = {};
                item.mask = TVIF_IMAGE;
                item.hItem = FindTreeItem(tree, common, label);
                // A missing label yields "no item" instead of reading an image for a null item.
                if (!item.hItem) return std::string("no item");
                ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
                return ColourOfImage(images, item.iImage);
              };
              filled = colourOf("E-mail address");
              empty = colourOf("Site address");
            }),
            PressSheet(PSBTN_CANCEL)});
  // If both marks have the same colour, the legend's wording cannot tell them apart, so the
  // remaining checks are skipped.
  ASSERT_NE(filled, empty) << "the marks cannot be told apart by colour";
  EXPECT_NE(legend.find("a " + filled + " mark shows a field that is filled in"), std::string::npos)
      << legend;
  EXPECT_NE(legend.find("a " + empty + " one a field still empty"), std::string::npos) << legend;
}

// The output folder carries a "..." button at its right end, next in the tab order, that opens
// the shell's folder browser; a cancelled browser leaves the folder as it was.
TEST_F(ProjectSheetTest, TheOutputFolderHasAButtonThatAsksForAFolder) {
  // after starts as "?", so the check fails if the reading step never runs.
  std::string buttonText, after = "?";
  RECT edit = {}, button = {};
  bool browserOpened = false;
  RunSheet(doc.get(), CZubSheet::kOutput, true,
           {OnPage([&](HWND page) {
              SetText(page, IDC_OUTPUT_FOLDER, "C:\\");
              HWND field = ::GetDlgItem(page, IDC_OUTPUT_FOLDER);
              // For dialog children, the next window in z-order is the next one in the tab order,
              // so this is the control after the field.
              HWND next = ::GetWindow(field, GW_HWNDNEXT);
              char text[16] = {};
              ::GetWindowTextA(next, text, sizeof text);
              buttonText = text;
              ::GetWindowRect(field, &edit);
              ::GetWindowRect(next, &button);
              // The button is clicked by its own id, because the page does not name it.
              Click(page, ::GetDlgCtrlID(next));
            }),
            [&] {
              HWND browser = ActiveDialog();
              // Waits for an active dialog that is not the sheet, the browser opened by the click.
              if (!browser || ::GetDlgItem(browser, kApplyButton)) return false;
              browserOpened = true;
              ::PostMessageA(browser, WM_COMMAND, IDCANCEL, 0);
              return true;
            },
            OnPage([&](HWND page) { after = Text(page, IDC_OUTPUT_FOLDER); }),
            PressSheet(PSBTN_CANCEL)});
  EXPECT_EQ(buttonText, "...");
  // Same top edge, and left edge at or past the field's right edge: the button sits beside the
  // field's right end.
  EXPECT_EQ(button.top, edit.top);
  EXPECT_GE(button.left, edit.right) << "right of the field";
  EXPECT_TRUE(browserOpened);
  EXPECT_EQ(after, "C:\\");
}
