/*
 * Checks language files on their whole way: header parsing, section and key lookup, text encoding,
 * the choice of a file by locale id or stored name, and the shipped files against the built-in
 * German texts. Most tests compose a file with Header and LanguageFile, write it into a TempFolder
 * and load it through CLanguageTable, which gives null for a file it rejects. The tests rest on
 * line positions, because the first eight lines of a file are not read as sections. The last test
 * reads the real resource files instead.
 */
#include "core/app/LanguageTable.h"
#include "core/app/AppContext.h"
#include "core/app/AppLog.h"
#include "core/app/LanguageChoice.h"
#include "core/app/LanguageId.h"
#include "core/app/LanguageTexts.h"
#include "core/app/TextEncoding.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives exactly five lines, which LanguageFile and the tests below count on when they place a
// section header on a certain line. The ids are hexadecimal and separated by semicolons.
std::string Header(const std::string& ids = "407;807", const std::string& local = "Testisch",
    const std::string& translator = "T. Tester")
{
    return "language=Test\nlanguagelocal=" + local + "\ntranslatorname=" + translator
        + "\ntranslatoremail=t@example.org\nlanguageid=" + ids + "\n";
}

// Five header lines, an empty line, two comment lines, then from line 9 on one header per
// section with the given lines below it.
std::string LanguageFile(int sections, const std::map<int, std::string>& bodies, const std::string& header = Header())
{
    std::string text = header + "\n; comment\n; comment\n";
    for (int i = 0; i < sections; ++i) {
        // Sections are numbered by the order of their headers, not by the name in the brackets.
        // Each one therefore gets its header even without a body; leaving one out would shift all
        // later numbers.
        text += "[Tidewright::Section " + std::to_string(i) + "]\n";
        if (const auto found = bodies.find(i); found != bodies.end())
            text += found->second;
    }
    return text;
}

// Each call writes the same test.lng, so a second call in one folder replaces the file of the
// first.
std::unique_ptr<CLanguageTable> LoadText(const TempFolder& folder, const std::string& text)
{
    return CLanguageTable::Load(folder.Write("test.lng", text));
}

TEST(LanguageHeaderTest, FieldsAndValidity)
{
    struct Case {
        const char* m_name;
        std::string m_text;
        bool m_valid;
    };
    const std::string full = Header("407; 807 ;c07");
    // A header is valid when all five keys appear, in exact case, before the first blank line and
    // within the first 2000 bytes. A line of spaces counts as blank, and an empty value is enough.
    // In the long case the 2000 x alone push languageid past the limit. The binary case passes its
    // length of 17, because without it the string would end at the leading NUL byte.
    const Case cases[] = {
        {"all five keys", full, true},
        {"CR LF and a byte-order mark",
            "\xEF\xBB\xBF"
                + std::string("language=Test\r\nlanguagelocal=L\r\n"
                              "translatorname=N\r\ntranslatoremail=M\r\nlanguageid=407\r\n"),
            true},
        {"empty values still count", "language=\nlanguagelocal=\ntranslatorname=\ntranslatoremail=\nlanguageid=\n",
            true},
        {"a key missing", "language=Test\nlanguagelocal=L\ntranslatorname=N\nlanguageid=407\n", false},
        {"a key after the first empty line",
            "language=Test\nlanguagelocal=L\ntranslatorname=N\n   \n"
            "translatoremail=M\nlanguageid=407\n",
            false},
        {"keys are case-sensitive",
            "Language=Test\nlanguagelocal=L\ntranslatorname=N\ntranslatoremail=M\n"
            "languageid=407\n",
            false},
        {"a key beyond the first 2000 bytes",
            "language=Test\nlanguagelocal=L\ntranslatorname=N\n"
            "translatoremail="
                + std::string(2000, 'x') + "\nlanguageid=407\n",
            false},
        {"empty file", "", false},
        {"truncated", "language=Test\nlanguageloc", false},
        {"binary", std::string("\x00\xFF\xFE\x01language=\x00\n\x89PNG\r\n", 17), false},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        LanguageHeader header;
        // The result, the m_valid flag and the success of Load must agree for every case. The file
        // name is filled in even when the header is rejected.
        EXPECT_EQ(CLanguageTable::ReadLanguageHeader(folder.Write("h.lng", c.m_text), header), c.m_valid);
        EXPECT_EQ(header.m_valid, c.m_valid);
        EXPECT_EQ(header.m_fileName, "h.lng");
        EXPECT_EQ(CLanguageTable::Load(folder.Path() + "h.lng") != nullptr, c.m_valid);
    }

    LanguageHeader header;
    ASSERT_TRUE(CLanguageTable::ReadLanguageHeader(folder.Write("full.lng", full), header));
    EXPECT_EQ(header.m_language, "Test");
    EXPECT_EQ(header.m_languageLocal, "Testisch");
    EXPECT_EQ(header.m_translatorName, "T. Tester");
    EXPECT_EQ(header.m_translatorEmail, "t@example.org");
    // The blanks around 807 in the list are dropped, and the lower-case c07 is read as
    // hexadecimal.
    EXPECT_EQ(header.m_languageIds, (std::vector<std::uint32_t> {0x407, 0x807, 0xC07}));
    EXPECT_FALSE(CLanguageTable::ReadLanguageHeader(folder.Path() + "missing.lng", header));
    // A path that names a folder fails like a missing file.
    EXPECT_FALSE(CLanguageTable::ReadLanguageHeader(folder.Path(), header));
}

TEST(LanguageHeaderTest, ValuesAreTrimmedAndCut)
{
    // Each umlaut takes two bytes, so the value has 300 characters in 600 bytes, and the cut must
    // leave 510 bytes without splitting a character.
    std::string umlauts;
    for (int i = 0; i < 300; ++i)
        umlauts += "\xC3\xA4";
    TempFolder folder;
    LanguageHeader header;
    // Of the eight items in the id list three survive: the empty ones, zz and -1 are skipped,
    // while a 0x prefix is accepted.
    ASSERT_TRUE(CLanguageTable::ReadLanguageHeader(
        folder.Write("cut.lng", Header("  407;;zz;-1;0x807;c07;  ", "  " + umlauts + "  ")), header));
    EXPECT_EQ(header.m_languageLocal, umlauts.substr(0, 2 * 255));  // 255 characters, not bytes
    EXPECT_EQ(header.m_languageIds, (std::vector<std::uint32_t> {0x407, 0x807, 0xC07}));
}

TEST(LanguageTableTest, EntriesSectionsAndKeys)
{
    // Line 9 holds the first section header; the "\n" are written as in a file.
    const std::string text = LanguageFile(41,
        {
            {0,
                "1067=First\r\n1067 = Later wins   \r\n  1068\t=\t padded\t\n=no key\nno sign here\n"
                "\"a \"\"quoted\"\" = key\" = quoted value\n\"unclosed = x\nABC=letters\n"},
            {37, "0=Wirklich beenden?\n"},
            {39, "16020=Not a program text\n"},
            {40, "16020=Search for it?\n16001=Zwei\\nZeilen\n0=zero\n-5=negative\n16015=\n"},
        });
    TempFolder folder;
    const auto table = LoadText(folder, text);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->SectionCount(), 41);
    // The key 1067 occurs twice. Both entries are kept in file order, so the front one is still
    // First, but the lookup takes the later one.
    EXPECT_EQ(table->WindowText(0, 1067), "Later wins");
    EXPECT_EQ(table->Entries(0).front().m_value, "First");
    EXPECT_EQ(table->WindowText(0, 1068), "padded");
    // A quoted key may contain an equals sign. It is looked up as written in the file, with its
    // outer quotes and the doubled inner ones.
    EXPECT_EQ(table->Text(0, "\"a \"\"quoted\"\" = key\""), "quoted value");
    // The file has ABC, so keys are compared without regard to case, unlike the header keys.
    EXPECT_EQ(table->Text(0, "abc"), "letters");
    // The five are two for 1067, then 1068, the quoted key and ABC. The line without a key, the
    // one without an equals sign and the one with an unclosed quote leave no entry.
    EXPECT_EQ(table->Entries(0).size(), 5u);
    EXPECT_EQ(table->WindowText(37, 0), "Wirklich beenden?");
    // Section 38 exists but is empty. It answers like the section numbers -1 and 100, which are
    // out of range.
    EXPECT_EQ(table->WindowText(38, 0), std::nullopt);
    EXPECT_EQ(table->WindowText(-1, 0), std::nullopt);
    EXPECT_EQ(table->WindowText(100, 0), std::nullopt);

    // Program texts come from section 40; the entry with the same key in section 39 must not be
    // found here.
    EXPECT_EQ(table->LangText(16020, "Wollen Sie nach der Datei suchen ?"), "Search for it?");
    EXPECT_EQ(table->LangText(16001, "g"), "Zwei\nZeilen");
    // An entry with an empty value counts as found, so the fallback is not used. A missing key
    // such as 16004 does return the fallback.
    EXPECT_EQ(table->LangText(16015, "g"), "");
    EXPECT_EQ(table->LangText(16004, "Keine neue Version verfügbar."), "Keine neue Version verfügbar.");
    // Section 40 holds entries for 0 and -5, yet both ids give the fallback: only positive ids are
    // looked up.
    EXPECT_EQ(table->LangText(0, "German"), "German");
    EXPECT_EQ(table->LangText(-5, "German"), "German");
    EXPECT_EQ(table->FilePath(), folder.Path() + "test.lng");
    EXPECT_EQ(table->Header().m_languageLocal, "Testisch");
}

TEST(LanguageTableTest, FirstLinesAndThePrefixGateTheBody)
{
    // A section header on line 5 only opens the body: lines 1 to 8 are never read as sections.
    const std::string early = "language=Test\nlanguagelocal=L\ntranslatorname=N\ntranslatoremail=M\n"
                              "[tidewright::early]\nlanguageid=407\n\n1=too early\n[Tidewright::Real]\n1=counted\n";
    // Before any line with the prefix, neither entries nor plain "[" lines count.
    const std::string late = Header() + "\n;\n;\n[plain]\n1=before\n[TIDEWRIGHT::first]\n1=after\n";
    TempFolder folder;
    const auto earlyTable = LoadText(folder, early);
    ASSERT_TRUE(earlyTable);
    EXPECT_EQ(earlyTable->SectionCount(), 1);
    EXPECT_EQ(earlyTable->WindowText(0, 1), "counted");
    const auto lateTable = LoadText(folder, late);
    ASSERT_TRUE(lateTable);
    EXPECT_EQ(lateTable->SectionCount(), 1);
    EXPECT_EQ(lateTable->WindowText(0, 1), "after");
}

TEST(LanguageTableTest, ForeignBracketLineEndsTheFile)
{
    const std::string text = LanguageFile(2, {{1, "5=kept\n[Other]\n6=dropped\n[Tidewright::After]\n7=dropped\n"}});
    TempFolder folder;
    const auto table = LoadText(folder, text);
    ASSERT_TRUE(table);
    // Sections 0 and 1 are all that count. Reading stops at [Other], so the later header with the
    // right prefix neither adds a section nor takes entries.
    EXPECT_EQ(table->SectionCount(), 2);
    EXPECT_EQ(table->WindowText(1, 5), "kept");
    EXPECT_EQ(table->WindowText(1, 6), std::nullopt);
    EXPECT_EQ(table->WindowText(2, 7), std::nullopt);
}

TEST(LanguageTableTest, EntriesOutsideSectionsZeroTo99AreIgnored)
{
    std::string text = Header() + "\n;\n[Tidewright::opens the body on line 8]\n1=before any section\n";
    for (int i = 0; i < 101; ++i)
        text += "[Tidewright::" + std::to_string(i) + "]\n1=in " + std::to_string(i) + "\n";
    TempFolder folder;
    const auto table = LoadText(folder, text);
    ASSERT_TRUE(table);
    // The loop writes headers 0 to 100, and the last one is still counted.
    EXPECT_EQ(table->SectionCount(), 101);
    EXPECT_EQ(table->WindowText(0, 1), "in 0");
    // A single entry proves that the line before the first section was not filed under section 0.
    EXPECT_EQ(table->Entries(0).size(), 1u);
    EXPECT_EQ(table->WindowText(99, 1), "in 99");
}

TEST(LanguageTableTest, OddFilesNeverCrash)
{
    TempFolder folder;
    // One value of 4 MiB on a single line must come back whole.
    const std::string hugeLine = LanguageFile(41, {{40, "16001=" + std::string(4 << 20, 'x') + "\n"}});
    const auto huge = LoadText(folder, hugeLine);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->LangText(16001, "g").size(), 4u << 20);

    // The factor 7919 is odd, so its multiples run through all 256 byte values, 16 times in 4096
    // steps. The tail thus holds NUL bytes and line ends, and is the same on every run. The header
    // before it is valid, so the file must still load.
    std::string binary = LanguageFile(41, {});
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919) & 0xFF);
    EXPECT_TRUE(LoadText(folder, binary));

    const std::string truncated = LanguageFile(41, {{40, "16001=Halb"}});
    // Cutting two bytes leaves 16001=Ha as the last line, without a line end. It still counts as
    // an entry.
    const auto cut = LoadText(folder, truncated.substr(0, truncated.size() - 2));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->LangText(16001, "g"), "Ha");

    EXPECT_FALSE(LoadText(folder, ""));
    EXPECT_FALSE(CLanguageTable::Load(folder.Path() + "missing.lng"));
    EXPECT_FALSE(CLanguageTable::Load(folder.Path()));
    // This device never reaches an end, so Load must give up without reading until end of file.
    EXPECT_FALSE(CLanguageTable::Load("/dev/zero"));
    // The header is valid, but its length comes on top of kMaxFileBytes, so the size alone makes
    // the file fail.
    EXPECT_FALSE(LoadText(folder, Header() + std::string(CLanguageTable::kMaxFileBytes, '\n')));
}

// Backslash-n is expanded in one pass: a line of millions of them took minutes (the program hung
// at start-up). A value's other backslashes stay as they are.
TEST(LanguageTableTest, LineBreaksAreExpandedInOnePass)
{
    TempFolder folder;
    // Each break takes two bytes in the file. The 4096 bytes held back leave room for the header,
    // the 41 section lines of up to 25 bytes and the short entries, so the file stays within the
    // size limit.
    const std::size_t breaks = (CLanguageTable::kMaxFileBytes - 4096) / 2;
    std::string many;
    many.reserve(breaks * 2);
    for (std::size_t i = 0; i < breaks; ++i)
        many += "\\n";
    const auto table =
        LoadText(folder, LanguageFile(41, {{40, "1=" + many + "\n2=a\\\\nb \\\\\\n c\\\n3=\\\\n\\\n4=end\\\n"}}));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->LangText(1, "g"), std::string(breaks, '\n'));
    // Two backslashes are not an escape for one. In a\\nb the first backslash stays and the second
    // forms the break with the n, which gives a, a backslash, a line break and b. Three
    // backslashes before an n leave two, and one at the end of the value stays.
    EXPECT_EQ(table->LangText(2, "g"), "a\\\nb \\\\\n c\\");
    EXPECT_EQ(table->LangText(3, "g"), "\\\n\\");
    EXPECT_EQ(table->LangText(4, "g"), "end\\");
}

TEST(LanguageTableTest, Windows1252FilesAreReadLineByLine)
{
    const auto table = CLanguageTable::Load(TIDEWRIGHT_TEST_DATA "/app/language-cp1252.lng");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Header().m_languageLocal, "Français");
    EXPECT_EQ(table->Header().m_translatorName, "André Lévesque");
    // In Windows-1252 the euro sign and the curly quotes lie between 0x80 and 0x9F, where Latin-1
    // has control characters, so reading the file as Latin-1 would fail here.
    EXPECT_EQ(table->WindowText(0, 1067), "Afficher les bulles € “aide”");
    EXPECT_EQ(table->WindowText(0, 1036), "Langue française");  // that line is UTF-8
}

TEST(TextEncodingTest, Utf8CheckAndWindows1252)
{
    // Some literals are split before an e because it is a hexadecimal digit and would otherwise
    // become part of the escape in front of it.
    const std::pair<std::string, bool> checks[] = {
        {"plain", true},
        {"Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x82\xAC \xF0\x9F\x98\x80",
            true},
        {"\xC0\x80", false},  // overlong NUL
        {"\xE0\x80\xAF", false},  // overlong slash
        {"\xED\xA0\x80", false},  // surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xC3", false},  // cut short
        {"Gr\xF6\xDF"
         "e",
            false},
    };
    for (const auto& [bytes, valid] : checks)
        EXPECT_EQ(CTextEncoding::IsValidUtf8(bytes), valid) << bytes;
    // Windows-1252 assigns no character to 0x81; it passes through as U+0081, which is C2 81 in
    // UTF-8.
    EXPECT_EQ(CTextEncoding::Windows1252ToUtf8("\x80\x81\x9F\xA0\xE4\xFF"), "€\xC2\x81Ÿ\xC2\xA0äÿ");
    EXPECT_EQ(CTextEncoding::ToUtf8("Gr\xF6\xDF"
                                    "e"),
        "Größe");
    // Text that is already valid UTF-8 stays unchanged, so converting it twice does no harm.
    EXPECT_EQ(CTextEncoding::ToUtf8("Größe"), "Größe");
}

TEST(LanguageTableTest, FindLanguageFileTakesTheFirstValidFileByName)
{
    TempFolder folder;
    const std::string languages = folder.Path() + "languages/";
    folder.Write("languages/a.lng", LanguageFile(1, {}, Header("409")));
    folder.Write("languages/b-broken.lng", "language=Broken\nlanguageid=807\n");
    folder.Write("languages/c.LNG", LanguageFile(1, {{0, "1=c\n"}}, Header("407;807")));
    folder.Write("languages/d.lng", LanguageFile(1, {{0, "1=d\n"}}, Header("807")));
    folder.Write("languages/e.txt", LanguageFile(1, {}, Header("c07")));
    folder.Write("languages/f.lng/inner.lng", LanguageFile(1, {}, Header("1007")));

    // Both c.LNG and d.lng list 807, and the earlier name wins. The pattern matches the upper-case
    // ending too, and b-broken.lng is passed over because its header lacks keys.
    const auto swiss = CLanguageTable::FindLanguageFile(languages, "*.lng", 0x807);
    ASSERT_TRUE(swiss);
    EXPECT_EQ(swiss->WindowText(0, 1), "c");
    // Only e.txt lists c07, and its ending does not match the pattern. The id 1007 stands only in
    // a file inside the folder f.lng, which is neither read as a file nor searched.
    EXPECT_FALSE(CLanguageTable::FindLanguageFile(languages, "*.lng", 0xC07));
    EXPECT_FALSE(CLanguageTable::FindLanguageFile(languages, "*.lng", 0x1007));
    EXPECT_FALSE(CLanguageTable::FindLanguageFile(folder.Path() + "none/", "*.lng", 0x409));
}

// Makes a temporary folder the program folder, so that the tests can put their files under
// languages/ in it. Loaded reduces the start-up choice to the file name of the table, or "none"
// when no table was loaded.
class LanguageChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_log.SetFolder(m_folder.Path());
        m_context.m_programFolder = m_folder.Path();
        m_context.m_pLog = &m_log;
    }

    std::string Loaded(const std::string& storedName, std::uint32_t id)
    {
        const auto table = CLanguageChoice::LoadAtStartup(m_context, storedName, id);
        return table ? table->Header().m_fileName : "none";
    }

    TempFolder m_folder;
    CAppLog m_log;
    CAppContext m_context;
};

TEST_F(LanguageChoiceTest, StartupOrder)
{
    EXPECT_EQ(Loaded("", 0x407), "none");
    m_folder.Write("languages/en-en.lng", LanguageFile(1, {}, Header("409")));
    m_folder.Write("languages/fr.lng", LanguageFile(1, {}, Header("40c")));
    m_folder.Write("languages/swiss.lng", LanguageFile(1, {}, Header("407;807")));
    m_folder.Write("languages/broken.lng", "language=x\n");

    const std::pair<std::string, std::uint32_t> choices[] = {
        {"C:\\Programme\\Tidewright\\Languages\\fr.lng", 0x807},
        {"/old/install/languages/fr.lng", 0x807},
        {"fr.lng", 0x409},
    };
    // The stored name beats the id: swiss.lng or en-en.lng would match the ids given here. Of a
    // stored path only the last part counts, whether it is separated by slashes or backslashes, so
    // a setting from another folder still works.
    for (const auto& [stored, id] : choices)
        EXPECT_EQ(Loaded(stored, id), "fr.lng") << stored;
    // A stored file that is missing or has an invalid header leaves the choice to the id.
    EXPECT_EQ(Loaded("gone.lng", 0x807), "swiss.lng");
    EXPECT_EQ(Loaded("broken.lng", 0x807), "swiss.lng");
    // No file lists 0x0411, so the choice ends at en-en.lng. With no files at all, as in the first
    // check, there is no table.
    EXPECT_EQ(Loaded("", 0x0411), "en-en.lng");
    // None of these fallbacks writes to the log.
    EXPECT_EQ(TempFolder::Read(m_log.Path()), "");
}

TEST_F(LanguageChoiceTest, TranslatorFallsBackToTheMaker)
{
    m_folder.Write("languages/named.lng", LanguageFile(1, {}, Header("407", "Deutsch", "Erika")));
    m_folder.Write(
        "languages/anonymous.lng", LanguageFile(41, {{40, "11002=Maker Ltd\n"}}, Header("409", "English", "")));
    std::string name;
    std::string mail;
    CLanguageChoice::Translator(CLanguageTable::Load(m_folder.Path() + "languages/named.lng").get(), name, mail);
    EXPECT_EQ(name, "Erika");
    EXPECT_EQ(mail, "t@example.org");
    CLanguageChoice::Translator(CLanguageTable::Load(m_folder.Path() + "languages/anonymous.lng").get(), name, mail);
    EXPECT_EQ(name, "Maker Ltd");
    // With an empty translator name the address in the header is dropped as well, although it is
    // filled in. Name and mail are replaced together: the name comes from text 11002 of the file,
    // the mail from the built-in text.
    EXPECT_EQ(mail, CLanguageTexts::German(20004));
    CLanguageChoice::Translator(nullptr, name, mail);
    EXPECT_EQ(name, "Morvane Software Solutions");
    EXPECT_EQ(mail, CLanguageTexts::German(20004));
}

TEST_F(LanguageChoiceTest, LanguageListAndStoredName)
{
    EXPECT_TRUE(CLanguageChoice::ListLanguages(m_folder.Path()).empty());
    m_folder.Write("languages/b.lng", LanguageFile(1, {}, Header("409", "English")));
    m_folder.Write("languages/a.lng", LanguageFile(1, {}, Header("407", "Deutsch")));
    m_folder.Write("languages/c.lng", LanguageFile(1, {}, Header("40c", "")));
    m_folder.Write("languages/d.lng", "languagelocal=Broken\n");
    const auto list = CLanguageChoice::ListLanguages(m_folder.Path());
    // The list leaves out c.lng, which has no local name to show, and d.lng, whose header is
    // incomplete.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].m_languageLocal, "Deutsch");
    EXPECT_EQ(list[1].m_languageLocal, "English");
    EXPECT_EQ(list[1].m_path, m_folder.Path() + "languages/b.lng");

    EXPECT_EQ(CLanguageChoice::CurrentIndex(list, CLanguageTable::Load(list[1].m_path).get()), 1);
    // c.lng loads but is not in the list; index 0 is the answer for that as well as for no table.
    EXPECT_EQ(CLanguageChoice::CurrentIndex(list, CLanguageTable::Load(m_folder.Path() + "languages/c.lng").get()), 0);
    EXPECT_EQ(CLanguageChoice::CurrentIndex(list, nullptr), 0);

    EXPECT_EQ(CLanguageChoice::StoredName("/opt/tidewright/languages/en-en.lng"), "en-en.lng");
    // A bare name without a folder gives an empty result, not the name itself.
    EXPECT_EQ(CLanguageChoice::StoredName("en-en.lng"), "");
}

TEST(LanguageIdTest, LocaleNames)
{
    // The encoding after the dot and the modifier after the at sign are ignored, as are case and
    // the choice of dash or underscore. An unknown country falls back to the main id of its
    // language, so de_BE gives 0x0407, while an unknown language gives 0.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"de_CH.UTF-8", 0x0807},
        {"de_DE@euro", 0x0407},
        {"de_AT", 0x0C07},
        {"de_LU", 0x1007},
        {"de_LI.ISO-8859-1", 0x1407},
        {"de", 0x0407},
        {"de_BE.UTF-8", 0x0407},
        {"DE-ch", 0x0807},
        {"en_US.UTF-8", 0x0409},
        {"en_GB", 0x0809},
        {"en_AU", 0x0C09},
        {"en_CA", 0x1009},
        {"en_NZ", 0x1409},
        {"en_IE", 0x1809},
        {"fr_CA", 0x0C0C},
        {"pt_BR", 0x0416},
        {"zh_TW", 0x0404},
        {"C", 0x0409},
        {"POSIX", 0x0409},
        {"C.UTF-8", 0x0409},
        {"", 0x0409},
        {"xx_YY", 0},
    };
    for (const auto& [locale, id] : cases)
        EXPECT_EQ(CLanguageId::FromLocale(locale), id) << locale;

    // The first argument that is neither null nor empty decides. With none of them set the result
    // is 0x0409, as for the C locale.
    EXPECT_EQ(CLanguageId::FromEnvironment("fr_FR.UTF-8", "de_CH", "en_US"), 0x040Cu);
    EXPECT_EQ(CLanguageId::FromEnvironment("", "de_CH", "en_US"), 0x0807u);
    EXPECT_EQ(CLanguageId::FromEnvironment(nullptr, nullptr, "de_AT.UTF-8"), 0x0C07u);
    EXPECT_EQ(CLanguageId::FromEnvironment(nullptr, nullptr, nullptr), 0x0409u);

    // Back from an id to the locale whose translations the toolkit loads.
    const struct {
        std::uint32_t id;
        const char* locale;
    } names[] = {{0x0407, "de"}, {0x0807, "de_CH"}, {0x0409, "en"}, {0x0809, "en_GB"}, {0x4407, "de"}, {0x0C0A, "es"},
        {0x0000, ""}, {0x04FF, ""}};
    // The low ten bits of an id name the language and the bits above them the variant. 0x4407 has
    // the language 7 of German with a variant that has no locale of its own, so it gives plain de;
    // 0x04FF has an unknown language and gives an empty name.
    for (const auto& name : names)
        EXPECT_EQ(CLanguageId::LocaleName(name.id), name.locale) << std::hex << name.id;
}

TEST(LanguageTextsTest, TablesAreConsistent)
{
    EXPECT_EQ(CLanguageTexts::German(16001), "Diese Datei ist kein gültiger RSS Feed.");
    EXPECT_EQ(CLanguageTexts::German(16003), "");
    std::set<std::pair<int, int>> windows;
    for (const LanguageWindowText& text : CLanguageTexts::WindowTexts()) {
        // The insertion fails on a pair already in the set, so a window listed twice in one
        // section is reported.
        EXPECT_TRUE(windows.emplace(text.m_section, text.m_windowId).second)
            << text.m_section << "/" << text.m_windowId;
        EXPECT_GE(text.m_section, 0);
        // Window texts must stay below kSectionTexts, the section that holds the program texts.
        EXPECT_LT(text.m_section, kSectionTexts);
    }
}

// Every text the program shows must come from the shipped files, never fall back silently.
TEST(ShippedLanguageFilesTest, CoverEveryKeyAndSection)
{
    struct Shipped {
        const char* m_file;
        std::vector<std::uint32_t> m_ids;
    };
    const Shipped files[] = {
        {"de-de.lng", {0x407, 0x807, 0xC07, 0x1007, 0x1407}},
        {"en-en.lng",
            {0x409, 0x809, 0xC09, 0x1009, 0x1409, 0x1809, 0x1C09, 0x2009, 0x2409, 0x2809, 0x2C09, 0x3009, 0x3409,
                0x4009, 0x4409, 0x4809}},
    };
    const std::string folder = TIDEWRIGHT_SOURCE_DIR "/resources/languages/";
    for (const Shipped& shipped : files) {
        SCOPED_TRACE(shipped.m_file);
        const auto table = CLanguageTable::Load(folder + shipped.m_file);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->SectionCount(), CLanguageTexts::kSectionCount);
        // Vectors are compared in order, so a reordered id list in a shipped file fails here too.
        EXPECT_EQ(table->Header().m_languageIds, shipped.m_ids);
        EXPECT_FALSE(table->Header().m_languageLocal.empty());
        EXPECT_FALSE(table->Header().m_translatorName.empty());

        // Collects every section and key the program knows while checking that the file has them.
        // The loop below uses the set the other way round, to find entries in the file that no
        // table lists.
        std::set<std::pair<int, std::string>> known;
        for (const LanguageText& text : CLanguageTexts::Texts()) {
            known.emplace(kSectionTexts, std::to_string(text.m_key));
            EXPECT_TRUE(table->Text(kSectionTexts, std::to_string(text.m_key))) << "text " << text.m_key;
        }
        for (const LanguageWindowText& text : CLanguageTexts::WindowTexts()) {
            known.emplace(text.m_section, std::to_string(text.m_windowId));
            EXPECT_TRUE(table->WindowText(text.m_section, text.m_windowId))
                << "window " << text.m_section << "/" << text.m_windowId;
        }
        for (int section = 0; section < CLanguageTexts::kSectionCount; ++section) {
            for (const CLanguageTable::Entry& entry : table->Entries(section)) {
                EXPECT_TRUE(known.count({section, entry.m_key})) << "unknown " << section << "/" << entry.m_key;
                EXPECT_FALSE(entry.m_value.empty()) << section << "/" << entry.m_key;
            }
        }
    }

    // The German file says exactly what the program says without it (trailing blanks aside,
    // which a language file can't keep).
    const auto german = CLanguageTable::Load(folder + "de-de.lng");
    ASSERT_TRUE(german);
    // For a text that is empty or all blanks find_last_not_of gives npos, and adding 1 wraps it to
    // 0, so the result is empty.
    auto trimmed = [](std::string_view text) { return std::string(text.substr(0, text.find_last_not_of(' ') + 1)); };
    for (const LanguageText& text : CLanguageTexts::Texts())
        EXPECT_EQ(german->LangText(text.m_key, ""), trimmed(text.m_german)) << text.m_key;
    // Window texts are compared untrimmed, so a built-in one that ends in a blank would fail.
    for (const LanguageWindowText& text : CLanguageTexts::WindowTexts())
        EXPECT_EQ(german->WindowText(text.m_section, text.m_windowId), text.m_german);

    const auto swiss = CLanguageTable::FindLanguageFile(folder, "*.lng", 0x807);
    ASSERT_TRUE(swiss);
    EXPECT_EQ(swiss->Header().m_fileName, "de-de.lng");
    const auto british = CLanguageTable::FindLanguageFile(folder, "*.lng", 0x809);
    ASSERT_TRUE(british);
    EXPECT_EQ(british->Header().m_fileName, "en-en.lng");
}

}  // namespace
