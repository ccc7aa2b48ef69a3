#include "core/app/LanguageTexts.h"
#include "support/FtpServer.h"
#include "support/SshServer.h"
#include "support/TempFolder.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kCli = TIDEWRIGHT_BIN_DIR "/tidewright-cli";
const std::string kData = TIDEWRIGHT_TEST_DATA "/cli/";
const std::string kRefused = "Diese Datei ist kein gültiger RSS Feed.";
const std::string kSaveFailed = "Fehler beim Speichern von :";

struct Result {
    bool exited = false;  // false: the program died of a signal
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built program with its stdout and stderr caught in files, input as its stdin and
// the environment of the tests plus extra ("NAME=value"); locale is the program's LC_ALL, German
// unless a test asks for another, whatever the machine's locale.
Result RunCli(const std::vector<std::string>& args, const std::string& input = "",
    const std::vector<std::string>& extra = {}, const std::string& locale = "de_DE.UTF-8")
{
    TempFolder capture;
    const std::string outPath = capture.Path() + "out";
    const std::string errPath = capture.Path() + "err";
    const std::string inPath = capture.Write("in", input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv {const_cast<char*>(kCli.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        if (!std::string(*variable).starts_with("LC_ALL="))
            variables.emplace_back(*variable);
    }
    variables.push_back("LC_ALL=" + locale);
    for (const std::string& variable : extra)
        variables.push_back(variable);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kCli.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Result result;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << kCli;
        return result;
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    result.exited = WIFEXITED(wstatus);
    result.status = result.exited ? WEXITSTATUS(wstatus) : -1;
    result.out = TempFolder::Read(outPath);
    result.err = TempFolder::Read(errPath);
    return result;
}

std::set<std::string> Keys(const json& object)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.insert(key);
    return keys;
}

json Dump(const std::string& path)
{
    const Result result = RunCli({"dump", path});
    EXPECT_EQ(result.status, 0) << result.err;
    return json::parse(result.out);
}

std::string Copy(const TempFolder& folder, const std::string& fixture, const std::string& name)
{
    const std::string target = folder.Path() + name;
    fs::copy_file(kData + fixture, target);
    return target;
}

TEST(CliDump, PrintsEveryFieldAsReadWithItsType)
{
    const json feed = Dump(kData + "full-latin1.xml");

    EXPECT_EQ(Keys(feed),
        (std::set<std::string> {
            "accepted", "version", "encoding", "extensions", "stylesheet", "channel", "image", "items"}));
    EXPECT_EQ(Keys(feed["stylesheet"]), (std::set<std::string> {"type", "href", "title", "charset", "media"}));
    EXPECT_EQ(Keys(feed["channel"]),
        (std::set<std::string> {"title", "link", "description", "pubDate", "lastBuildDate", "managingEditor",
            "webMaster", "copyright", "category", "categoryDomain", "rating", "generator", "language", "docs", "ttl",
            "skipHours", "skipDays", "extensions"}));
    EXPECT_EQ(Keys(feed["image"]),
        (std::set<std::string> {"url", "title", "link", "description", "width", "height", "extensions"}));

    EXPECT_EQ(feed["accepted"], true);
    EXPECT_EQ(feed["version"], 3);
    EXPECT_EQ(feed["encoding"], "ISO-8859-1");
    EXPECT_EQ(feed["stylesheet"],
        (json {{"type", "text/xsl"}, {"href", "ansicht.xsl"}, {"title", "Ansicht"}, {"charset", "ISO-8859-1"},
            {"media", "screen"}}));

    const json& channel = feed["channel"];
    EXPECT_EQ(channel["title"], "Grüße aus Köln");
    EXPECT_EQ(channel["description"], "Zeile eins\r\nZeile zwei");
    EXPECT_EQ(channel["copyright"], "© 2025 Domblick");
    EXPECT_EQ(channel["categoryDomain"], "https://www.example.org/themen");
    EXPECT_EQ(channel["ttl"], "60");
    EXPECT_EQ(channel["skipHours"], "0;23");
    EXPECT_EQ(channel["skipDays"], "Saturday;Sunday");
    EXPECT_EQ(channel["extensions"], json::array());

    const json& image = feed["image"];
    EXPECT_EQ(image["description"], "Logo\r\nmit Dom");
    EXPECT_EQ(image["width"], 88);
    EXPECT_EQ(image["height"], 31);

    ASSERT_EQ(feed["items"].size(), 2u);
    const json& first = feed["items"][0];
    EXPECT_EQ(first,
        (json {{"title", "Rhein über die Ufer"}, {"link", "https://www.example.org/koeln/hochwasser"},
            {"description", "<b>Pegel</b> bei 8 m &amp; steigend\r\nZweite Zeile"},
            {"pubDate", "Sun, 02 Mar 2025 18:00:00 +0100"}, {"author", "lisa@example.org (Lisa Brück)"},
            {"guid", "koeln-hochwasser-1"}, {"isPermaLink", 0},
            {"comments", "https://www.example.org/koeln/hochwasser#kommentare"}, {"source", "Wetterdienst"},
            {"sourceUrl", "https://www.example.org/wetter.xml"}, {"category", "Wetter"},
            {"categoryDomain", "https://www.example.org/themen"},
            {"enclosureUrl", "https://www.example.org/koeln/pegel.mp3"}, {"enclosureLength", 12345},
            {"enclosureType", "audio/mpeg"}, {"extensions", json::array()}}));
    const json& second = feed["items"][1];
    EXPECT_EQ(second["title"], "Nur ein Titel");
    EXPECT_EQ(second["isPermaLink"], 1);
    EXPECT_EQ(second["enclosureLength"], 0);
    EXPECT_EQ(second["guid"], "");
    EXPECT_EQ(Keys(second), Keys(first));
}

TEST(CliDump, ListsKeptElementsAsXmlThatStandsAlone)
{
    TempFolder folder;
    const std::string path = folder.Path() + "clash.xml";
    fs::copy_file(TIDEWRIGHT_TEST_DATA "/feed/prefix-clash.xml", path);
    const json feed = Dump(path);

    // Each element declares what it inherits, with the meaning it had in the file.
    EXPECT_EQ(feed["channel"]["extensions"],
        (json {R"(<dc:source xmlns:dc="http://example.org/not-dublin-core">Channel: the rss element's dc is what )"
               R"(the channel redeclared</dc:source>)",
            R"(<geo:lat xmlns:geo="http://www.w3.org/2003/01/geo/wgs84_pos#">51.34</geo:lat>)"}));
    ASSERT_EQ(feed["items"].size(), 2u);
    EXPECT_EQ(feed["items"][0]["extensions"],
        (json {R"(<media:content xmlns:media="http://example.org/other-media" url="https://www.example.org/a.jpg" )"
               R"(media:role="cover"/>)"}));
    EXPECT_EQ(feed["items"][1]["extensions"],
        (json {R"(<media:thumbnail xmlns:media="http://example.org/third-media" url="https://www.example.org/b.jpg"/>)",
            R"(<media:content xmlns:media="http://search.yahoo.com/mrss/" url="https://www.example.org/c.jpg"/>)"}));

    // Repair keeps them.
    ASSERT_EQ(RunCli({"repair", path}).status, 0);
    EXPECT_EQ(Dump(path), feed);
}

// Elements RSS doesn't define, or has elsewhere, are listed where they stand and kept by repair.
TEST(CliDump, ListsAndKeepsElementsRssDoesNotDefine)
{
    TempFolder folder;
    const std::string path = folder.Write("feed.xml",
        "<rss version=\"2.0\"><channel><title>T</title><link>https://example.org/</link><description>D</description>"
        "<hours>18</hours><image><url>https://example.org/a.png</url><caption>c</caption></image>"
        "<item><title>I</title><categories><category>a</category><category>b</category></categories></item>"
        "</channel><item><title>after</title></item></rss>");
    const json feed = Dump(path);
    EXPECT_EQ(feed["extensions"], (json {"<item><title>after</title></item>"}));
    EXPECT_EQ(feed["channel"]["extensions"], (json {"<hours>18</hours>"}));
    EXPECT_EQ(feed["image"]["extensions"], (json {"<caption>c</caption>"}));
    EXPECT_EQ(feed["items"][0]["extensions"],
        (json {"<categories><category>a</category><category>b</category></categories>"}));

    ASSERT_EQ(RunCli({"repair", path}).status, 0);
    EXPECT_EQ(Dump(path), feed);

    // The validator names each.
    const Result checked = RunCli({"validate", "--json", path});
    EXPECT_EQ(checked.status, 1);
    std::multiset<std::string> unknown;
    const json report = json::parse(checked.out);
    for (const json& problem : report["problems"]) {
        if (problem["rule"].get<std::string>().starts_with("element-"))
            unknown.insert(problem["rule"].get<std::string>() + " " + problem["path"].get<std::string>());
    }
    EXPECT_EQ(unknown,
        (std::multiset<std::string> {"element-unknown rss/channel/hours", "element-unknown rss/channel/image/caption",
            "element-unknown rss/channel/item[1]/categories", "element-misplaced rss/item"}));
}

TEST(CliDump, ShippedSampleIsAFullFeed)
{
    const json feed = Dump(std::string(TIDEWRIGHT_SOURCE_DIR) + "/samples/sample-feed.xml");
    EXPECT_EQ(feed["channel"]["language"], "de");
    EXPECT_NE(feed["image"]["url"], "");
    ASSERT_GE(feed["items"].size(), 3u);
    bool enclosure = false;
    for (const json& item : feed["items"])
        enclosure = enclosure || item["enclosureLength"].get<int>() > 0;
    EXPECT_TRUE(enclosure);
}

TEST(CliRepair, RewritesAnOldFeedInPlaceAsRss20)
{
    TempFolder folder;
    const std::string path = Copy(folder, "rss091.xml", "alt.xml");
    const json before = Dump(path);

    const Result result = RunCli({"repair", path});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(TempFolder::Read(path).find("version=\"2.0\""), std::string::npos);
    EXPECT_EQ(Dump(path), before);
}

TEST(CliRepair, WritesToOutputInTheFeedsEncodingAndLeavesTheSourceAlone)
{
    TempFolder folder;
    const std::string source = Copy(folder, "full-latin1.xml", "koeln.xml");
    const std::string original = TempFolder::Read(source);
    const std::string output = folder.Path() + "repariert.xml";

    for (const std::string& option : {std::string("-o"), std::string("--output")}) {
        const Result result = RunCli({"repair", source, option, output});

        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(TempFolder::Read(source), original);
        EXPECT_EQ(Dump(output), Dump(source));
        // Latin-1 bytes of "Köln": the file is written in the encoding it names.
        EXPECT_NE(TempFolder::Read(output).find("K\xF6ln"), std::string::npos);
        fs::remove(output);
    }
}

TEST(CliRepair, RepairsTheFileBehindASymbolicLink)
{
    TempFolder folder;
    const std::string real = Copy(folder, "rss091.xml", "echt.xml");
    const std::string link = folder.Path() + "verweis.xml";
    fs::create_symlink(real, link);

    EXPECT_EQ(RunCli({"repair", link}).status, 0);

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(TempFolder::Read(real).find("version=\"2.0\""), std::string::npos);
}

// An output link stays a link: one that points at nothing yet gets its file made; a loop fails
// with its reason and leaves the link alone.
TEST(CliRepair, DanglingOutputLinkIsWrittenThroughAndALoopFails)
{
    TempFolder folder;
    const std::string source = Copy(folder, "rss091.xml", "alt.xml");
    fs::create_directory(folder.Path() + "neu");
    const std::string dangling = folder.Path() + "ausgabe.xml";
    fs::create_symlink("neu/ziel.xml", dangling);
    const std::string loop = folder.Path() + "schleife.xml";
    fs::create_symlink("schleife.xml", loop);

    const Result written = RunCli({"repair", source, "-o", dangling});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_NE(TempFolder::Read(folder.Path() + "neu/ziel.xml").find("version=\"2.0\""), std::string::npos);

    const Result failed = RunCli({"repair", source, "-o", loop});
    EXPECT_EQ(failed.status, 2);
    EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
    EXPECT_NE(failed.err.find(kSaveFailed), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find(std::strerror(ELOOP)), std::string::npos) << failed.err;
    EXPECT_TRUE(fs::is_symlink(loop));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 4);
}

// A feed large enough that writing it takes a while.
std::string LargeFeed()
{
    std::string text = "<?xml version='1.0'?><rss version=\"2.0\"><channel><title>Gross</title>";
    const std::string description(1000, 'd');
    for (int i = 0; i < 20000; ++i)
        text += "<item><title>" + std::to_string(i) + "</title><description>" + description + "</description></item>";
    return text + "</channel></rss>";
}

// Interrupted while it writes, the tool leaves neither its temporary file beside the output nor
// its scratch folder, and ends by the signal.
TEST(CliRepair, InterruptedRepairLeavesNoTemporaryFiles)
{
    TempFolder folder;
    TempFolder scratch;
    const std::string source = folder.Write("gross.xml", LargeFeed());
    const std::string output = folder.Path() + "neu.xml";
    const std::string tmpdir = "TMPDIR=" + scratch.Path();
    std::vector<char*> environment {const_cast<char*>(tmpdir.c_str())};
    for (char** variable = environ; *variable; ++variable) {
        if (std::string(*variable).rfind("TMPDIR=", 0) != 0)
            environment.push_back(*variable);
    }
    environment.push_back(nullptr);

    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        std::vector<char*> argv {const_cast<char*>(kCli.c_str()), const_cast<char*>("repair"),
            const_cast<char*>(source.c_str()), const_cast<char*>("-o"), const_cast<char*>(output.c_str()), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, kCli.c_str(), nullptr, nullptr, argv.data(), environment.data()), 0);
        // The temporary file appears when the write starts; the signal comes while it grows.
        bool writing = false;
        for (int wait = 0; wait < 60000 && !writing; ++wait) {
            for (const auto& entry : fs::directory_iterator(folder.Path()))
                writing = writing || entry.path().filename().string().rfind(".neu.xml.tmp", 0) == 0;
            if (!writing)
                usleep(500);
        }
        ASSERT_TRUE(writing) << "the write never started";
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);

        ASSERT_TRUE(WIFSIGNALED(status)) << "the write ended before the signal: " << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
        EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), fs::directory_iterator()), 0);
    }
}

TEST(CliRepair, FailedWriteExitsTwoAndLeavesTheTarget)
{
    TempFolder folder;
    const std::string source = Copy(folder, "rss091.xml", "alt.xml");
    const std::string original = TempFolder::Read(source);
    const std::string plainFile = folder.Write("datei", "kein Ordner");
    const std::string targetFolder = folder.Path() + "ordner";
    fs::create_directory(targetFolder);
    folder.Write("ordner/bleibt.txt", "x");

    for (const std::string& target : {plainFile + "/feed.xml", targetFolder}) {
        SCOPED_TRACE(target);
        const Result result = RunCli({"repair", source, "-o", target});

        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(kSaveFailed), std::string::npos) << result.err;
    }
    EXPECT_EQ(TempFolder::Read(plainFile), "kein Ordner");
    EXPECT_TRUE(fs::is_directory(targetFolder));
    EXPECT_EQ(TempFolder::Read(targetFolder + "/bleibt.txt"), "x");
    EXPECT_EQ(TempFolder::Read(source), original);
    // No temporary file is left behind beside the targets.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 3);
    EXPECT_EQ(std::distance(fs::directory_iterator(targetFolder), fs::directory_iterator()), 1);
}

TEST(CliRepair, RefusedFeedWritesNothing)
{
    TempFolder folder;
    const std::string source = Copy(folder, "not-xml.txt", "kaputt.xml");
    const std::string output = folder.Path() + "neu.xml";

    for (const std::vector<std::string>& args :
        {std::vector<std::string> {"repair", source}, std::vector<std::string> {"repair", source, "-o", output}}) {
        const Result result = RunCli(args);

        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(kRefused), std::string::npos) << result.err;
    }
    EXPECT_EQ(TempFolder::Read(source), TempFolder::Read(kData + "not-xml.txt"));
    EXPECT_FALSE(fs::exists(output));
}

TEST(CliUsage, HelpListsEveryCommand)
{
    for (const std::vector<std::string>& args : {std::vector<std::string> {"--help"}, std::vector<std::string> {"-h"},
             std::vector<std::string> {"repair", "--help"}, std::vector<std::string> {"validate", "--help"}}) {
        const Result result = RunCli(args);

        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.out.find("Usage:"), std::string::npos);
        EXPECT_NE(result.out.find("dump FEED"), std::string::npos);
        EXPECT_NE(result.out.find("repair FEED"), std::string::npos);
        EXPECT_NE(result.out.find("export TEMPLATE FEED OUT"), std::string::npos);
        EXPECT_NE(result.out.find("convert FEED --to FORMAT -o OUT"), std::string::npos);
        EXPECT_NE(result.out.find("upload FEED --url"), std::string::npos);
        EXPECT_NE(result.out.find("enclosure FEED ITEM FILE [--url URL]"), std::string::npos);
        EXPECT_NE(result.out.find("validate FEED [--json]"), std::string::npos);
    }
}

const char kTwoEpisodes[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Cast</title><link>https://example.org/</link><description>d</description>
<item><title>One</title><guid isPermaLink="false">ep-1</guid></item>
<item><title>Two</title><guid isPermaLink="false">ep-2</guid></item>
</channel></rss>
)";

// The item's enclosure address, length and type and its kept elements, as dump prints them.
std::string EnclosureOf(const json& item)
{
    return item["enclosureUrl"].get<std::string>() + " " + std::to_string(item["enclosureLength"].get<int>()) + " "
        + item["enclosureType"].get<std::string>() + " " + item["extensions"].dump();
}

TEST(CliEnclosure, FillsTheItemByPositionOrGuid)
{
    TempFolder folder;
    const std::string feed = folder.Write("cast/feed.xml", kTwoEpisodes);
    const TempFolder media;
    fs::create_directory(folder.Path() + "cast/Folgen");
    const std::string mp3 = TestMedia::Make(folder, "cast/Folgen/eins zwei.mp3", TestMedia::Tone());
    const std::string opus = TestMedia::Make(media, "two.opus", TestMedia::Tone());
    const std::string mp3Length = std::to_string(fs::file_size(mp3));
    const std::string opusLength = std::to_string(fs::file_size(opus));

    Result result = RunCli({"enclosure", feed, "2", mp3});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    json items = Dump(feed)["items"];
    EXPECT_EQ(EnclosureOf(items[0]), " 0  []");
    EXPECT_EQ(EnclosureOf(items[1]).substr(0, EnclosureOf(items[1]).find('[')),
        "Folgen/eins%20zwei.mp3 " + mp3Length + " audio/mpeg ");
    EXPECT_NE(items[1]["extensions"].dump().find(">0:00:03</itunes:duration>"), std::string::npos);

    // By GUID, from elsewhere with the address given; the other item keeps its file.
    result = RunCli({"enclosure", "--url", "https://cdn.example.org/two.opus", feed, "ep-1", opus});
    ASSERT_EQ(result.status, 0) << result.err;
    items = Dump(feed)["items"];
    EXPECT_EQ(EnclosureOf(items[0]).substr(0, EnclosureOf(items[0]).find('[')),
        "https://cdn.example.org/two.opus " + opusLength + " audio/ogg ");
    EXPECT_NE(items[0]["extensions"].dump().find(">0:00:03</itunes:duration>"), std::string::npos);
    EXPECT_EQ(items[1]["enclosureUrl"], "Folgen/eins%20zwei.mp3");
}

TEST(CliEnclosure, ErrorsLeaveTheFeedAsItWas)
{
    TempFolder folder;
    const std::string feed = folder.Write("feed.xml", kTwoEpisodes);
    const TempFolder elsewhere;
    const std::string outside = TestMedia::Make(elsewhere, "tone.mp3", TestMedia::Tone());
    const std::string inside = TestMedia::Make(folder, "tone.mp3", TestMedia::Tone());
    const std::string text = folder.Write("notes.mp3", "not audio at all\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"enclosure", feed, "1", outside}, 64, "not in the feed's folder " + folder.Path() + "; give the address"},
        {{"enclosure", feed, "3", inside}, 64, "no item 3"},
        {{"enclosure", feed, "ep-9", inside}, 64, "no item ep-9"},
        {{"enclosure", feed, "0", inside}, 64, "no item 0"},
        {{"enclosure", feed, "1", text}, 1, text + ": Die Datei ist keine Audio-, Video-, PDF- oder EPUB-Datei"},
        {{"enclosure", feed, "1", folder.Path() + "none.mp3"}, 1, "Die Datei lässt sich nicht lesen."},
        {{"enclosure", feed, "1"}, 64, "enclosure takes a feed file, an item and a media file"},
        {{"enclosure", feed, "1", inside, "--url"}, 64, "--url needs a web address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Result result = RunCli(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_EQ(TempFolder::Read(feed), kTwoEpisodes);
    }
}

// A feed with four common faults: a bad date, an item without title, a duplicate GUID, a script.
TEST(CliValidate, PrintsEachProblemWithItsHintAndEndsByTheWorst)
{
    const std::string path = kData + "four-problems.xml";
    const Result result = RunCli({"validate", path}, "", {}, "C.UTF-8");

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
        path
            + ":11:7: Error: Script in the description: <script> [html-script, rss/channel/item[1]/description]\n"
              "    Hint: Readers remove scripts or run them, and either is a security risk; remove it in the HTML "
              "editor.\n"
            + path
            + ":12:7: Error: Not an RFC 822 date: 31.12.2024 18:00 [date-invalid, rss/channel/item[1]/pubDate]\n"
              "    Hint: Write dates like Sun, 12 Dec 2004 18:05:00 +0100: English names, a four-digit year, the "
              "zone as +hhmm.\n"
            + path
            + ":15:5: Warning: Item without title [item-title-missing, rss/channel/item[2]]\n"
              "    Hint: Readers and podcast directories show items without a title poorly or not at all; give it "
              "a short title.\n"
            + path
            + ":25:7: Error: Several items have the GUID nachricht-1 [guid-duplicate, rss/channel/item[3]/guid]\n"
              "    Hint: Readers take items with the same GUID for one and show only one; every GUID must be "
              "unique.\n"
              "Errors: 3, warnings: 1, notes: 0\n");

    // In the language of the locale.
    const Result german = RunCli({"validate", path}, "", {}, "de_DE.UTF-8");
    EXPECT_NE(
        german.out.find(":12:7: Fehler: Kein Datum nach RFC 822: 31.12.2024 18:00 [date-invalid"), std::string::npos)
        << german.out;
    EXPECT_NE(german.out.find("    Tipp: Schreiben Sie Daten wie"), std::string::npos) << german.out;
}

TEST(CliValidate, JsonHasTheSameProblems)
{
    const Result result = RunCli({"validate", kData + "four-problems.xml", "--json"}, "", {}, "C.UTF-8");

    EXPECT_EQ(result.status, 1);
    const json report = json::parse(result.out);
    EXPECT_EQ(Keys(report), (std::set<std::string> {"valid", "problems"}));
    EXPECT_EQ(report["valid"], false);
    ASSERT_EQ(report["problems"].size(), 4u);
    EXPECT_EQ(report["problems"][1],
        (json {{"severity", "error"}, {"rule", "date-invalid"}, {"line", 12}, {"column", 7},
            {"path", "rss/channel/item[1]/pubDate"}, {"message", "Not an RFC 822 date: 31.12.2024 18:00"},
            {"hint",
                "Write dates like Sun, 12 Dec 2004 18:05:00 +0100: English names, a four-digit year, the zone as "
                "+hhmm."}}));
    std::vector<std::string> rules;
    for (const json& problem : report["problems"])
        rules.push_back(problem["rule"]);
    EXPECT_EQ(
        rules, (std::vector<std::string> {"html-script", "date-invalid", "item-title-missing", "guid-duplicate"}));
    EXPECT_EQ(report["problems"][2]["severity"], "warning");
}

TEST(CliValidate, WarningsAndNotesAloneAreValid)
{
    const Result result =
        RunCli({"validate", "--json", std::string(TIDEWRIGHT_SOURCE_DIR) + "/samples/sample-feed.xml"});

    EXPECT_EQ(result.status, 0) << result.out;
    const json report = json::parse(result.out);
    EXPECT_EQ(report["valid"], true);
    for (const json& problem : report["problems"])
        EXPECT_NE(problem["severity"], "error") << problem;
}

TEST(CliValidate, FilesThatAreNoFeedsEndWithTwo)
{
    TempFolder folder;
    const std::string pipe = folder.Path() + "rohr.xml";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Beyond the reader's limits: an entity many times over, nesting too deep, a text too long, an
    // entity bomb.
    std::string references;
    for (int i = 0; i < 2000; ++i)
        references += "&e;";
    const std::string entities = folder.Write("entities.xml",
        "<!DOCTYPE rss [<!ENTITY e '" + std::string(125000, 'e') + "'>]><rss version='2.0'><channel><title>"
            + references + "</title></channel></rss>");
    std::string nested;
    for (int i = 0; i < 1000; ++i)
        nested += "<x>";
    const std::string deep = folder.Write("deep.xml", "<rss version='2.0'><channel>" + nested);
    const std::string huge = folder.Write(
        "huge.xml", "<rss version='2.0'><channel><title>" + std::string(10000001, 't') + "</title></channel></rss>");
    const std::pair<std::string, std::string> cases[] = {
        {entities, "xml-limit-exceeded"},
        {deep, "xml-limit-exceeded"},
        {huge, "xml-limit-exceeded"},
        {TIDEWRIGHT_TEST_DATA "/feed/billion-laughs.xml", "xml-limit-exceeded"},
        {kData + "rdf-root.xml", "feed-not-rss"},
        {kData + "not-xml.txt", "xml-not-well-formed"},
        {kData + "feed_Archive.ar", "feed-not-rss"},
        {kData + "empty.xml", "xml-not-well-formed"},
        {folder.Path() + "fehlt.xml", "file-unreadable"},
        {pipe, "file-unreadable"},
    };
    for (const auto& [path, rule] : cases) {
        SCOPED_TRACE(path);
        const Result result = RunCli({"validate", "--json", path});

        ASSERT_TRUE(result.exited);
        EXPECT_EQ(result.status, 2);
        const json report = json::parse(result.out);
        EXPECT_EQ(report["valid"], false);
        ASSERT_EQ(report["problems"].size(), 1u);
        EXPECT_EQ(report["problems"][0]["rule"], rule);
    }
    const Result lines = RunCli({"validate", kData + "rdf-root.xml"}, "", {}, "C.UTF-8");
    EXPECT_EQ(lines.status, 2);
    EXPECT_NE(
        lines.out.find(kData + "rdf-root.xml:2:1: Error: Not an RSS feed: <rdf:RDF> [feed-not-rss"), std::string::npos)
        << lines.out;
}

// Not validate's alone: the messages of every command are in the language of the locale.
TEST(CliLanguage, MessagesFollowTheLocale)
{
    const std::string path = kData + "not-xml.txt";
    EXPECT_EQ(RunCli({"dump", path}, "", {}, "C.UTF-8").err,
        "tidewright-cli: " + path + ": This file is not a valid RSS feed.\n");
    EXPECT_EQ(RunCli({"dump", path}, "", {}, "de_DE.UTF-8").err, "tidewright-cli: " + path + ": " + kRefused + "\n");

    const Result refused = RunCli({"upload", kData + "rss091.xml", "--url", "ftp://127.0.0.1:1/", "--user", "anna"}, "",
        {"TIDEWRIGHT_PASSWORD=Anker\nKette"}, "en_GB.UTF-8");
    EXPECT_EQ(refused.status, 64);
    EXPECT_EQ(refused.err,
        "tidewright-cli: The password contains a line break or a null character, which the server would read as the "
        "end of a command; nothing was sent.\n");
}

struct BadInput {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the case's fixture path
    std::string fixture;  // copied into a fresh folder; "" for none
    int status;
    std::string message;
};

// The case's name, not a dump of its bytes, in test listings and failures.
void PrintTo(const BadInput& input, std::ostream* out)
{
    *out << input.name;
}

class CliBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(CliBadInput, GivesOneLineOnStderrAndNoCrash)
{
    const BadInput& input = GetParam();
    TempFolder folder;
    std::string path = folder.Path() + "fehlt.xml";
    if (input.fixture == "<folder>") {
        path = folder.Path() + "ordner.xml";
        fs::create_directory(path);
    } else if (input.fixture == "<fifo>") {
        path = folder.Path() + "rohr.xml";
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (!input.fixture.empty()) {
        path = Copy(folder, input.fixture, fs::path(input.fixture).filename().string());
    }
    std::vector<std::string> args = input.args;
    for (std::string& arg : args) {
        if (arg == "@")
            arg = path;
    }

    const Result result = RunCli(args);

    ASSERT_TRUE(result.exited) << "the program crashed";
    EXPECT_EQ(result.status, input.status);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find(input.message), std::string::npos) << result.err;
    if (args.size() == 2 && args[0] == "dump" && input.status == 1) {
        EXPECT_EQ(json::parse(result.out), (json {{"accepted", false}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliBadInput,
    testing::Values(BadInput {"NoArguments", {}, "", 64, "no command"},
        BadInput {"UnknownCommand", {"print", "@"}, "rss091.xml", 64, "unknown command 'print'"},
        BadInput {"UnknownOption", {"dump", "--pretty", "@"}, "rss091.xml", 64, "unknown option '--pretty'"},
        BadInput {"DumpTakesNoOutput", {"dump", "@", "-o", "x.xml"}, "rss091.xml", 64, "unknown option '-o'"},
        BadInput {"NoFeed", {"repair"}, "", 64, "exactly one feed file"},
        BadInput {"TwoFeeds", {"dump", "@", "@"}, "rss091.xml", 64, "exactly one feed file"},
        BadInput {"OutputWithoutName", {"repair", "@", "-o"}, "rss091.xml", 64, "-o needs a file name"},
        BadInput {"ValidateWithoutFeed", {"validate", "--json"}, "", 64, "exactly one feed file"},
        BadInput {"ValidateTakesNoOutput", {"validate", "@", "-o", "x.xml"}, "rss091.xml", 64, "unknown option '-o'"},
        BadInput {"JsonOnlyForValidate", {"dump", "--json", "@"}, "rss091.xml", 64, "unknown option '--json'"},
        BadInput {"MissingFile", {"dump", "@"}, "", 1, "no such file"},
        BadInput {"Folder", {"dump", "@"}, "<folder>", 1, "is a folder"},
        BadInput {"Pipe", {"repair", "@"}, "<fifo>", 1, "not a regular file"},
        BadInput {"EmptyFile", {"dump", "@"}, "empty.xml", 1, "is empty"},
        BadInput {"NotXml", {"dump", "@"}, "not-xml.txt", 1, kRefused},
        BadInput {"RdfRoot", {"dump", "@"}, "rdf-root.xml", 1, kRefused},
        BadInput {"ArchiveFileName", {"dump", "@"}, "feed_Archive.ar", 1, kRefused},
        BadInput {"ExportTakesThreeFiles", {"export", "HTML Tabelle", "@"}, "rss091.xml", 64, "export takes"},
        BadInput {"NoSuchTemplate", {"export", "Keine", "@", "x.html"}, "rss091.xml", 1, "Keine: no such template"},
        BadInput {"ExportFeedMissing", {"export", "HTML Tabelle", "@", "x.html"}, "", 1, "no such file"},
        BadInput {"ConvertWithoutFormat", {"convert", "@", "-o", "x.atom"}, "rss091.xml", 64, "convert needs --to"},
        BadInput {"ConvertToUnknownFormat", {"convert", "@", "--to", "rss", "-o", "x.atom"}, "rss091.xml", 64,
            "'rss' is not atom or jsonfeed"},
        BadInput {"ConvertWithoutOutput", {"convert", "@", "--to", "atom"}, "rss091.xml", 64, "convert needs -o OUT"},
        BadInput {"ConvertNotAFeed", {"convert", "@", "--to", "jsonfeed", "-o", "x.json"}, "not-xml.txt", 1, kRefused},
        BadInput {"UploadWithoutAddress", {"upload", "@"}, "rss091.xml", 64, "upload needs --url"},
        BadInput {"PasswordInAddress", {"upload", "@", "--url", "ftp://anna:geheim@127.0.0.1/"}, "rss091.xml", 64,
            "no password in the address"},
        BadInput {"OtherScheme", {"upload", "@", "--url", "http://127.0.0.1/"}, "rss091.xml", 64,
            "'http' is not ftp, ftps or sftp"},
        BadInput {"NotAnAddress", {"upload", "@", "--url", "ftp://"}, "rss091.xml", 64, "not a server address"},
        BadInput {"ActiveSftp", {"upload", "@", "--url", "sftp://127.0.0.1/", "--active"}, "rss091.xml", 64,
            "--active is for ftp://"},
        BadInput {"UserWithoutName", {"upload", "@", "--url", "ftp://127.0.0.1/", "--user"}, "rss091.xml", 64,
            "--user needs a user name"},
        BadInput {"UploadNotAFeed", {"upload", "@", "--url", "ftp://127.0.0.1/"}, "not-xml.txt", 1, kRefused}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(CliExport, EveryShippedTemplateByNameOrPath)
{
    TempFolder folder;
    const std::string feed = Copy(folder, "full-latin1.xml", "koeln.xml");
    const std::pair<std::string, std::string> templates[] = {{"HTML Tabelle", "tabelle.html"},
        {"HTML Webseite.html", "seite.html"}, {"Text Datei", "text.txt"}, {"CSV Datei", "liste.csv"},
        {TIDEWRIGHT_SOURCE_DIR "/resources/templates/HTML Tabelle.html", "pfad.html"}};
    for (const auto& [name, output] : templates) {
        SCOPED_TRACE(name);
        const Result result = RunCli({"export", name, feed, folder.Path() + output});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::string text = TempFolder::Read(folder.Path() + output);
        EXPECT_NE(text.find("Rhein über die Ufer"), std::string::npos) << "UTF-8, from a Latin-1 feed";
        EXPECT_EQ(text.find("#Article"), std::string::npos);
    }
    EXPECT_EQ(TempFolder::Read(folder.Path() + "pfad.html"), TempFolder::Read(folder.Path() + "tabelle.html"));
}

TEST(CliExport, FailuresExitTwoWithTheirCauseAndLeaveTheTarget)
{
    TempFolder folder;
    const std::string feed = Copy(folder, "rss091.xml", "alt.xml");
    const std::string target = folder.Write("gesperrt.html", "alt");
    chmod(target.c_str(), 0444);

    Result result = RunCli({"export", "HTML Tabelle", feed, target});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
        "tidewright-cli: " + target + ": Die Datei konnte nicht überschrieben werden. (read-only file " + target
            + ": Permission denied)\n");
    EXPECT_EQ(TempFolder::Read(target), "alt");

    const std::string missing = folder.Path() + "fehlt/tabelle.html";
    result = RunCli({"export", "HTML Tabelle", feed, missing}, "", {}, "C.UTF-8");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
        "tidewright-cli: " + missing + ": Error while creating the export file. (missing folder for " + missing
            + ": No such file or directory)\n");
}

TEST(CliConvert, WritesAtomOrJsonFeedAndLeavesTheFeed)
{
    TempFolder folder;
    const std::string feed = Copy(folder, "full-latin1.xml", "koeln.xml");
    const std::string original = TempFolder::Read(feed);

    Result result = RunCli({"convert", feed, "--to", "atom", "-o", folder.Path() + "koeln.atom"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string atom = TempFolder::Read(folder.Path() + "koeln.atom");
    EXPECT_NE(atom.find("<feed xmlns=\"http://www.w3.org/2005/Atom\""), std::string::npos) << atom;
    EXPECT_NE(atom.find("Rhein über die Ufer"), std::string::npos) << "UTF-8, from a Latin-1 feed";

    result = RunCli({"convert", "--to=jsonfeed", feed, "--output", folder.Path() + "koeln.json"});
    EXPECT_EQ(result.status, 0) << result.err;
    const json converted = json::parse(TempFolder::Read(folder.Path() + "koeln.json"));
    EXPECT_EQ(converted["version"], "https://jsonfeed.org/version/1.1");
    EXPECT_EQ(converted["items"].size(), Dump(feed)["items"].size());
    EXPECT_NE(converted.dump().find("Rhein über die Ufer"), std::string::npos);
    EXPECT_EQ(TempFolder::Read(feed), original);

    const std::string missing = folder.Path() + "fehlt/koeln.atom";
    result = RunCli({"convert", feed, "--to", "atom", "-o", missing}, "", {}, "C.UTF-8");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
        "tidewright-cli: " + missing + ": Error while creating the export file. (missing folder for " + missing
            + ": No such file or directory)\n");
}

class CliUpload : public testing::Test {
protected:
    CliUpload()
    {
        // Three files: the feed, a picture that is missing, one that is there (used twice).
        m_feed = m_folder.Write("news.xml",
            "<rss version=\"2.0\"><channel><title>Hafen</title>"
            "<description>&lt;img src=\"fehlt.png\"&gt;</description>"
            "<item><title>Eins</title><description>&lt;img src=\"pics/eins.jpg\"&gt; "
            "&lt;img src=\"https://example.org/fern.png\"&gt;</description></item>"
            "<item><title>Zwei</title><description>&lt;img src=\"pics/eins.jpg\"&gt;</description></item>"
            "</channel></rss>");
        m_folder.Write("pics/eins.jpg", std::string(100000, 'j'));
    }

    std::string Url(const std::string& scheme, int port, const std::string& folder) const
    {
        return scheme + "://127.0.0.1:" + std::to_string(port) + folder;
    }

    TempFolder m_folder;
    std::string m_feed;
};

TEST_F(CliUpload, FeedAndItsPicturesArriveAndAMissingOneIsReportedInPassing)
{
    const FtpServer server({"anna", "Anker&Kette"});

    const Result result =
        RunCli({"upload", m_feed, "--images", "--url", Url("ftp", server.Port(), "/html/"), "--user", "anna"}, "",
            {"TIDEWRIGHT_PASSWORD=Anker&Kette", "no_proxy=*"});

    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(result.out, "uploaded /html/pics/eins.jpg\nuploaded /html/news.xml\n");
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(
        result.err.find(m_folder.Path() + "fehlt.png: Ein Fehler trat beim Öffnen der Datei auf"), std::string::npos)
        << result.err;
    EXPECT_EQ(TempFolder::Read(server.Root() + "html/news.xml"), TempFolder::Read(m_feed));
    EXPECT_EQ(TempFolder::Read(server.Root() + "html/pics/eins.jpg"), std::string(100000, 'j'));
}

// --media sends the enclosures relative to the feed, --images also its cover; the feed goes last,
// and an enclosure outside the feed's folder is named and stays.
TEST_F(CliUpload, PodcastMediaGoFirstAndNothingFromOutsideTheFeedsFolder)
{
    const FtpServer server({"anna", "Anker&Kette"});
    TempFolder folder;
    const std::string feed = folder.Write("cast/podcast.xml",
        "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\"><channel>"
        "<title>Hafenfunk</title><itunes:image href=\"cover.jpg\"/>"
        "<item><title>Eins</title><enclosure url=\"media/ep1.mp3\" length=\"1\" type=\"audio/mpeg\"/></item>"
        "<item><title>Zwei</title><enclosure url=\"https://cdn.example.org/2.mp3\" length=\"1\" type=\"audio/mpeg\"/>"
        "</item><item><title>Drei</title><enclosure url=\"../x.mp3\" length=\"1\" type=\"audio/mpeg\"/></item>"
        "</channel></rss>");
    folder.Write("cast/cover.jpg", "cover");
    const std::string episode = folder.Write("cast/media/ep1.mp3", std::string(300000, 'm'));
    folder.Write("x.mp3", "outside");
    const std::vector<std::string> environment {"TIDEWRIGHT_PASSWORD=Anker&Kette", "no_proxy=*"};
    const std::string url = Url("ftp", server.Port(), "/");

    Result result = RunCli({"upload", feed, "--media", "--url", url, "--user", "anna"}, "", environment);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "uploaded /media/ep1.mp3\nuploaded /podcast.xml\n");
    EXPECT_EQ(result.err, "tidewright-cli: not sent, no file inside its folder: ../x.mp3\n");

    result = RunCli({"upload", feed, "--images", "--media", "--url", url, "--user", "anna"}, "", environment);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "uploaded /cover.jpg\nuploaded /media/ep1.mp3\nuploaded /podcast.xml\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(server.Root())) {
        if (entry.is_regular_file())
            names.push_back(fs::relative(entry.path(), server.Root()).string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> {"cover.jpg", "media/ep1.mp3", "podcast.xml"}));
    EXPECT_EQ(TempFolder::Read(server.Root() + "media/ep1.mp3"), TempFolder::Read(episode));
    EXPECT_EQ(TempFolder::Read(server.Root() + "podcast.xml"), TempFolder::Read(feed));
}

TEST_F(CliUpload, PasswordFromStandardInputNeverShown)
{
    const FtpServer server({"anna", "Anker&Kette"});
    const std::string url = Url("ftp", server.Port(), "/");

    Result result =
        RunCli({"upload", m_feed, "--url", url, "--user", "anna", "--active"}, "Anker&Kette\n", {"no_proxy=*"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "uploaded /news.xml\n");
    EXPECT_TRUE(fs::exists(server.Root() + "news.xml"));

    result = RunCli({"upload", m_feed, "--url", url, "--user", "anna"}, "Falsch&Kette\n", {"no_proxy=*"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("530 Authentication failed."), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("Kette"), std::string::npos);
    EXPECT_EQ(result.out.find("Kette"), std::string::npos);
}

// Refused before connecting, with exit 64: what a server would take for a command of its own,
// what would land elsewhere than asked, and a key file that would be read for ever.
TEST_F(CliUpload, LineBreaksControlCharactersAndBadKeyFilesAreRefusedBeforeConnecting)
{
    const FtpServer server({"anna", "Anker&Kette"});
    std::ofstream(server.Root() + "precious.txt") << "kostbar";
    std::ofstream(server.Root() + "news.xml") << "alt";
    const std::string root = Url("ftp", server.Port(), "/");
    const std::string password = "TIDEWRIGHT_PASSWORD=Anker&Kette";
    const std::string injected = "Anker&Kette\r\nDELE precious.txt";
    const std::string pipe = m_folder.Path() + "rohr";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string large = m_folder.Write("gross.key", std::string(64 * 1024 + 1, 'k'));
    const std::string sftp = Url("sftp", server.Port(), "/up/");
    const std::string folderRefused = std::string(CLanguageTexts::German(39045)) + " /feeds\\x";
    const struct {
        const char* name;
        std::vector<std::string> args;  // after the feed
        std::string environment;
        std::string input;
        std::string message;
    } cases[] = {
        {"PasswordFromTheEnvironment", {"--url", root, "--user", "anna"}, "TIDEWRIGHT_PASSWORD=" + injected, "",
            std::string(CLanguageTexts::German(39043))},
        {"PasswordFromStandardInput", {"--url", root, "--user", "anna"}, "", "Anker&Kette\rDELE precious.txt\n",
            std::string(CLanguageTexts::German(39043))},
        {"UserOption", {"--url", root, "--user", "anna\r\nDELE precious.txt"}, password, "",
            std::string(CLanguageTexts::German(39042))},
        {"UserInTheAddress",
            {"--url", "ftp://anna%0D%0ADELE%20precious.txt@127.0.0.1:" + std::to_string(server.Port()) + "/"}, password,
            "", std::string(CLanguageTexts::German(39042))},
        {"TabInTheFolder", {"--url", Url("ftp", server.Port(), "/feeds%09new/"), "--user", "anna"}, password, "",
            folderRefused + "09new/news.xml"},
        {"NulInTheFolder", {"--url", Url("ftp", server.Port(), "/feeds%00new/"), "--user", "anna"}, password, "",
            folderRefused + "00new/news.xml"},
        {"LineFeedInTheFolder", {"--url", Url("ftp", server.Port(), "/feeds%0anew/"), "--user", "anna"}, password, "",
            folderRefused + "0Anew/news.xml"},
        {"CarriageReturnInTheFolder", {"--url", Url("ftp", server.Port(), "/feeds%0Dnew/"), "--user", "anna"}, password,
            "", folderRefused + "0Dnew/news.xml"},
        {"DeviceAsKey", {"--url", sftp, "--user", "anna", "--key", "/dev/zero"}, password, "",
            std::string(CLanguageTexts::German(39047)) + " /dev/zero"},
        {"PipeAsKey", {"--url", sftp, "--user", "anna", "--key", pipe}, password, "",
            std::string(CLanguageTexts::German(39047)) + " " + pipe},
        {"LargeKey", {"--url", sftp, "--user", "anna", "--key", large}, password, "",
            std::string(CLanguageTexts::German(39047)) + " " + large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args {"upload", m_feed};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<std::string> environment {"no_proxy=*"};
        if (!c.environment.empty())
            environment.push_back(c.environment);

        const Result result = RunCli(args, c.input, environment);

        ASSERT_TRUE(result.exited);
        EXPECT_EQ(result.status, 64);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "tidewright-cli: " + c.message + "\n");
    }
    EXPECT_EQ(TempFolder::Read(server.Root() + "precious.txt"), "kostbar");
    EXPECT_EQ(TempFolder::Read(server.Root() + "news.xml"), "alt");
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(server.Root()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> {"news.xml", "precious.txt"})) << "nothing made on the server";
}

TEST_F(CliUpload, SftpWithKeyAndAcceptedHostKey)
{
    const SshServer server;
    const std::string url = Url("sftp", server.Port(), server.UploadFolder() + "feeds/");
    const std::vector<std::string> args {
        "upload", m_feed, "--url", url, "--user", server.User(), "--key", server.KeyFile()};
    const std::vector<std::string> environment {"HOME=" + m_folder.Path(), "TIDEWRIGHT_PASSWORD="};

    Result result = RunCli(args, "", environment);
    EXPECT_EQ(result.status, 2);
    const std::string fingerprint = server.HostKeyFingerprint();
    EXPECT_NE(result.err.find("not trusted: " + fingerprint + " (to accept it: --fingerprint " + fingerprint + ")"),
        std::string::npos)
        << result.err;

    std::vector<std::string> accepted = args;
    accepted.insert(accepted.end(), {"--fingerprint", fingerprint});
    result = RunCli(accepted, "", environment);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(TempFolder::Read(server.UploadFolder() + "feeds/news.xml"), TempFolder::Read(m_feed));
}

}  // namespace
