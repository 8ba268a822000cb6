/*
 * Changes loaded tables through SetValue, AddRow and the delete calls, writes them back with
 * Commit, and checks both memory and file. Snapshot turns a table into text, so that the state
 * before a write can be compared with what a fresh load reads afterwards. The last argument of the
 * changing calls decides whether they commit at once; with false only memory changes. Commits take
 * the named lock "TableSemaphore", which is held here once by another thread and once by another
 * process. Tests with protected fields replace the process-wide cipher services and tear them down
 * again.
 */
#include "TableTestEnv.h"

#include "database/TextUtil.h"
#include "platform/NamedMutex.h"
#include "pricing/CSecurity.h"
#include "pricing/CSecurityCtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace TSLY::Services::Database;
using TSLY::Services::Security::CSecurity;
using TSLY::Services::Security::CSecurityCtr;
using TSLY::Test::ReadFile;
using TSLY::Test::TableTestEnv;
using TSLY::Test::TableText;

namespace {

// With layout, the text of a list element beside its children is taken for the file's layout.
void DumpField(std::ostringstream& out, const CDField& field, bool layout) {
    // Only a field with a child map is trimmed. The text of a plain field is compared exactly,
    // blanks included, even when layout is true.
    out << "{"
        << (layout && field.GetChildMap() ? Trim(std::string(field.GetValue()))
                                          : std::string(field.GetValue()));
    std::vector<std::string> attributes = field.GetAttributes().Keys();
    // Names are sorted because the order of the maps says nothing about the data. Children of the
    // same name keep their own order, so a swap among them does show in the dump.
    std::sort(attributes.begin(), attributes.end());
    for (const auto& a : attributes)
        out << " @" << a << "=" << *field.GetAttributes().Lookup(a);
    if (const auto* children = field.GetChildMap()) {
        std::vector<std::string> names = children->Keys();
        std::sort(names.begin(), names.end());
        for (const auto& n : names)
            for (const auto& child : *children->Lookup(n)) {
                out << " " << n << ":";
                DumpField(out, *child, layout);
            }
    }
    out << "}";
}

// Every value every row reads, its own or inherited, text or data field.
std::string Snapshot(CTXmlDb& table, bool layout = true) {
    std::ostringstream out;
    // A table without a data part gets a text of its own, since an empty result already stands for
    // a table with no rows.
    const CTOwnedRows* rows = table.GetRows();
    if (!rows)
        return "(no data)";
    for (const auto& row : *rows) {
        out << "ROW";
        for (const auto& [name, position] : table.GetDdl()->GetPositions()) {
            (void)position;
            // Asking whether a text is stored, here or in a parent row, keeps a stored empty
            // value, shown as name=[], apart from a value that is absent.
            if (row->StoresTextInChain(name))
                out << " " << name << "=[" << row->GetValue(name) << "]";
        }
        for (const auto& key : table.GetDdl()->GetFieldMap().Keys())
            if (const CDField* data = row->FindFieldValue(key)) {
                out << " " << key << "=";
                DumpField(out, *data, layout);
            }
        out << "\n";
    }
    return out.str();
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Gives a test a fresh cipher service with four keys at the positions 0 to 3. The services are
// process-wide singletons, so both constructor and destructor destroy them: no key set by an
// earlier test is used here, and none of these reaches a later one.
class CipherKeys {
public:
    CipherKeys() {
        CSecurityCtr::Destroy();
        CSecurity::Destroy();
        const char* keys[] = {"Tessa001", "Tessa002", "Tessa003", "Tessa004"};
        for (int i = 0; i < 4; ++i)
            CSecurity::GetInstance()->SetKey(keys[i], i);
    }
    ~CipherKeys() {
        CSecurityCtr::Destroy();
        CSecurity::Destroy();
    }
};

} // namespace

// Round trip: change a row, add a row, commit, and compare the state in memory with what a second
// table object reads from the file. Memory and file have to agree on inherited and default values
// too, not only on the changed ones.
TEST(TableWrite, SetValueCommitReloadRoundTripsEveryValue) {
    TableTestEnv env;
    CTXmlDb table;
    const std::string path = env.Install("Parts.xml");
    ASSERT_TRUE(table.LoadDbFile(path));

    EXPECT_EQ(table.SetValue("P-2", {{"desc", "Shelf, grey"}, {"wght", "3.25"}, {"h", "44.45"}}, false), 0);
    // No row has the key P-9, so SetValue adds one. The text with blanks at its ends, an
    // ampersand, angle brackets and both kinds of quotes tests escaping in the written XML.
    EXPECT_EQ(
        table.SetValue("P-9", {{"pn", "PN900"}, {"desc", " <New> & \"quoted\" 'text' "}, {"u", "4"}}, false),
        0);
    ASSERT_EQ(table.GetRowCount(), 5);
    CTXmlBase* added = table.FindFirstByKey("gid", "P-9");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetValue("st"), "active"); // completed like a row read from the file
    EXPECT_EQ(added->GetValue("h"), "0");

    const std::string before = Snapshot(table);
    ASSERT_EQ(table.Commit(), 0);

    // Each value sits where its definition reads it: "syn" fields in their attribute.
    const std::string file = ReadFile(path);
    EXPECT_NE(file.find("<wght v=\"3.25\"/>"), std::string::npos) << file;
    EXPECT_NE(file.find("<desc>Shelf, grey</desc>"), std::string::npos) << file;
    // P-2 was given 44.45 above, the same value it already read after loading, and still the file
    // has that element only once.
    EXPECT_EQ(Count(file, "<h>44.45</h>"), 1); // the parent's value is not repeated
    // Values appear in the fixed hash order in which the row's value map walks them.
    const auto p1 = file.find("<gid>P-1</gid>");
    ASSERT_NE(p1, std::string::npos);
    // The search starts at P-1's own ROW tag, because the same element names occur in the other
    // rows as well.
    const auto rowStart = file.rfind("<ROW>", p1);
    std::vector<std::size_t> at;
    for (const char* e : {"<st>", "<desc>", "<h>", "<gid>", "<wght", "<pn>", "<u>", "<famlst"})
        at.push_back(file.find(e, rowStart));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << file;

    CTXmlDb reread;
    ASSERT_TRUE(reread.LoadDbFile(path)) << env.LogText();
    EXPECT_EQ(Snapshot(reread), before);
    // The table that did the writing must also return to the same state from its own file, with
    // the added row read back like the others.
    ASSERT_TRUE(table.Reload());
    EXPECT_EQ(Snapshot(table), before);
    // A second commit of the reread table writes the same file.
    ASSERT_EQ(reread.Commit(), 0);
    EXPECT_EQ(ReadFile(path), file);
}

// Tries two obstacles, a read-only file and one that no longer parses. Commit returns -1 for both
// and the file keeps its bytes. Once the obstacle is gone, the same table object can commit again.
TEST(TableWrite, ACommitThatCannotWriteLeavesTheFileAsItWas) {
    TableTestEnv env;
    CTXmlDb table;
    const std::string path = env.Install("Parts.xml");
    ASSERT_TRUE(table.LoadDbFile(path));
    ASSERT_EQ(table.SetValue("P-1", {{"desc", "changed"}}, false), 0);
    const std::string original = ReadFile(path);

    // The file cannot be replaced: it is read-only.
    const auto writable = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                          std::filesystem::perms::others_write;
    std::filesystem::permissions(path, writable, std::filesystem::perm_options::remove);
    EXPECT_EQ(table.Commit(), -1);
    EXPECT_EQ(ReadFile(path), original);
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);

    // A file that no longer loads is not written over either.
    TSLY::Test::WriteFile(path, original.substr(0, original.size() / 2));
    // Commit reads the present file before it writes, which is why a damaged one stops it. The
    // changed value stays in memory meanwhile.
    EXPECT_EQ(table.SetValue("P-1", {{"desc", "again"}}, true), -1);
    EXPECT_EQ(ReadFile(path), original.substr(0, original.size() / 2));
    EXPECT_TRUE(env.Logged("CTXmlDb::Commit cannot read"));

    TSLY::Test::WriteFile(path, original);
    EXPECT_EQ(table.SetValue("P-1", {{"desc", "again"}}, true), 0);
    EXPECT_NE(ReadFile(path).find("<desc>again</desc>"), std::string::npos);
}

TEST(TableWrite, CommitWaitsForTheTableSemaphore) {
    TableTestEnv env;
    CTXmlDb table;
    const std::string path = env.Install("Parts.xml");
    ASSERT_TRUE(table.LoadDbFile(path));
    ASSERT_EQ(table.SetValue("P-1", {{"desc", "locked"}}, false), 0);
    const std::string original = ReadFile(path);

    // Commit takes the lock of this name, so holding it here stands for another writer in the same
    // process.
    TSLY::Platform::NamedMutex other("TableSemaphore");
    ASSERT_TRUE(other.lock());
    // Starts at 1, which is neither success (0) nor failure (-1), so the later check proves that
    // Commit really returned.
    int result = 1;
    std::thread writer([&] { result = table.Commit(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ReadFile(path), original); // still waiting
    // The unlock has to come before the join; the other way round, this thread would wait for a
    // writer that waits for this thread.
    other.unlock();
    writer.join();
    EXPECT_EQ(result, 0);
    EXPECT_NE(ReadFile(path).find("<desc>locked</desc>"), std::string::npos);
}

namespace {
// True when a thread of this process waits for a file lock that another process holds.
bool ThisProcessWaitsForALock() {
    std::ifstream locks("/proc/locks");
    // The blanks around the number keep a process id such as 12 from matching inside 123. In
    // /proc/locks a waiting request is marked with an arrow, while a lock that is held has none.
    const std::string pid = " " + std::to_string(getpid()) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("-> FLOCK") != std::string::npos && line.find(pid) != std::string::npos)
            return true;
    return false;
}
} // namespace

// Another running program on the same installation (here a process whose user has a runtime
// folder of its own) holds the table lock: a write-back waits for it.
TEST(TableWrite, CommitWaitsForAnotherProcessOfTheSameInstallation) {
    TableTestEnv env;
    CTXmlDb table;
    const std::string path = env.Install("Parts.xml");
    ASSERT_TRUE(table.LoadDbFile(path));
    ASSERT_EQ(table.SetValue("P-1", {{"desc", "after the other"}}, false), 0);

    // The first pipe tells the parent that the child holds the lock. The second tells the child to
    // let go, by being closed rather than by a byte.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const std::string otherRuntime = (env.dir / "other-runtime").string();
    std::filesystem::create_directories(otherRuntime);
    // The fork happens before the writer thread is started, because only the calling thread lives
    // on in the child.
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        close(ready[0]);
        // The child must give up its copy of the write end. With it open, its read would never see
        // the end of the pipe, and the lock would stay held after the parent closed its own end.
        close(release[1]);
        setenv("XDG_RUNTIME_DIR", otherRuntime.c_str(), 1);
        TSLY::Platform::NamedMutex mutex("TableSemaphore");
        // The child leaves through _exit on each path, so neither the test framework nor the
        // destructor of env runs a second time. The codes 2 and 3 tell a failed lock from a failed
        // write.
        if (!mutex.lock())
            _exit(2);
        char c = 'h';
        if (write(ready[1], &c, 1) != 1)
            _exit(3);
        (void)!read(release[0], &c, 1); // until the parent says so or goes
        mutex.unlock();
        _exit(0);
    }
    // Closed here so that the read below returns 0 if the child ends early, instead of blocking
    // for good.
    close(ready[1]);
    close(release[0]);
    std::atomic<bool> done{false};
    int result = 1;
    std::thread writer;
    // Lets the other process go and collects it and the writer, also when a check fails.
    struct Finish {
        int& release;
        pid_t other;
        std::thread& writer;
        int status = -1;
        ~Finish() { End(); }
        // The order matters: closing the pipe lets the child unlock, which lets the writer finish,
        // and only then are both collected. Joining first would hang. The members are reset on the
        // way, so the second call from the destructor does nothing.
        void End() {
            if (release >= 0)
                close(release);
            release = -1;
            if (writer.joinable())
                writer.join();
            if (other > 0)
                waitpid(other, &status, 0);
            other = 0;
        }
    } finish{release[1], other, writer};
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "the other process could not take the lock";
    close(ready[0]);

    writer = std::thread([&] {
        result = table.Commit();
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool waiting = false;
    // Ends as soon as the wait for the lock is seen, the writer has finished, or 30 seconds have
    // passed. The checks below tell these cases apart, so no fixed pause is needed.
    while (!done && !(waiting = ThisProcessWaitsForALock()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(waiting);
    EXPECT_FALSE(done) << "the write-back did not wait for the other process";
    EXPECT_EQ(ReadFile(path).find("after the other"), std::string::npos);

    // Called by hand here because the exit status and the result may be read only after the child
    // and the writer have been collected.
    finish.End();
    EXPECT_TRUE(WIFEXITED(finish.status) && WEXITSTATUS(finish.status) == 0);
    EXPECT_EQ(result, 0);
    EXPECT_NE(ReadFile(path).find("<desc>after the other</desc>"), std::string::npos);
}

// The primary key is of type multi, so one key value stands for several rows and SetValue changes
// them together. An empty list of changes is refused with -1.
TEST(TableWrite, SetValueChangesEveryRowOfTheKey) {
    TableTestEnv env;
    CTXmlDb table;
    const char* ddl = R"(<DDL type="base">
    <FIELD name="Group" shortName="grp" type="varchar"/>
    <FIELD name="Value" shortName="val" type="varchar" optional="true"/>
    <KEY name="grp" keyField="grp" priority="primary" type="multi"/></DDL>)";
    ASSERT_TRUE(table.LoadDbFile(env.Write("Groups.xml", TableText("Groups", ddl, R"(<DATA>
    <ROW><grp>A</grp><val>1</val></ROW><ROW><grp>A</grp><val>2</val></ROW><ROW><grp>B</grp></ROW></DATA>)"))));
    EXPECT_EQ(table.SetValue("A", {{"val", "9"}}, false), 0);
    CTRowList rows;
    ASSERT_EQ(table.FindByKey("grp", "A", &rows), 2);
    EXPECT_EQ(rows[0]->GetValue("val"), "9");
    EXPECT_EQ(rows[1]->GetValue("val"), "9");
    EXPECT_EQ(table.SetValue("A", {}, false), -1);
}

// A refused SetValue has to be undone completely, in rows and indexes. The fixture has an index on
// desc that accepts no duplicates, and C-1 already holds "first".
TEST(TableWrite, RefusedChangesLeaveTheTableAsItWas) {
    TableTestEnv env;
    CipherKeys keys;
    CTXmlDb table;
    ASSERT_TRUE(table.LoadDbFile(env.Install("CustomPrices.xml")));
    ASSERT_EQ(table.SetValue("C-2", {{"desc", "second"}}, false), 0);

    // A new row that an index refuses leaves the table again.
    EXPECT_EQ(table.SetValue("C-3", {{"desc", "first"}}, false), -1);
    EXPECT_TRUE(env.Logged("CTData::AddRowToIndex Error index duplicated Table=CustomPrices, Index=desc"));
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.FindFirstByKey("pn", "C-3"), nullptr);
    EXPECT_EQ(table.FindFirstByKey("desc", "first")->GetValue("pn"), "C-1");

    // A changed row that an index refuses gets its old values and entries back.
    CTXmlBase* c2 = table.FindFirstByKey("pn", "C-2");
    // The currency is passed along although nothing is wrong with it: it must be taken back
    // together with the refused desc.
    EXPECT_EQ(table.SetValue("C-2", {{"desc", "first"}, {"cur", "CHF"}}, false), -1);
    EXPECT_EQ(c2->GetValue("desc"), "second");
    EXPECT_EQ(c2->GetValue("cur"), "USD");
    EXPECT_EQ(table.FindFirstByKey("desc", "second"), c2);
    EXPECT_EQ(table.FindFirstByKey("pn", "C-2"), c2);

    // Fields that cannot hold a plain value, and rows that would miss a required field.
    EXPECT_EQ(table.SetValue("C-1", {{"nosuchfield", "x"}}, false), -1);
    CTXmlDb parts;
    ASSERT_TRUE(parts.LoadDbFile(env.Install("Parts.xml")));
    EXPECT_EQ(parts.SetValue("P-1", {{"famlst", "x"}}, false), -1);
    EXPECT_EQ(parts.SetValue("P-9", {{"u", "1"}}, false), -1);
    EXPECT_TRUE(env.Logged("CTXmlDb::SetValue new row [P-9] does not have field [pn] in Parts."));
    EXPECT_EQ(parts.GetRowCount(), 4);
}

TEST(TableWrite, ReindexAndDeleteByTheRowItself) {
    TableTestEnv env;
    CTXmlDb table;
    table.SetGlobalIndexField("gid");
    table.SetGlobalIndex(&env.globalIndex);
    ASSERT_TRUE(table.LoadDbFile(env.Install("Parts.xml")));
    CTXmlBase* p2 = table.FindFirstByKey("gid", "P-2");
    CTXmlBase* p3 = table.FindFirstByKey("gid", "P-3");
    CTXmlBase* p4 = table.FindFirstByKey("gid", "P-4");

    // P-2 shares its part number with P-4 (and, in another case, with P-3).
    p2->SetValue("pn", "PN777");
    EXPECT_EQ(table.AddRow(p2, false), 0);
    CTRowList rows;
    EXPECT_EQ(table.FindByKey("pn", "PN200", &rows), 1); // "PN777" now sorts before "pn200"
    EXPECT_EQ(rows, (CTRowList{p4}));
    EXPECT_EQ(table.FindByKey("pn", "PN777", &rows), 1);
    // The same list object is used again and holds only the new match, so FindByKey replaces its
    // contents and does not append.
    EXPECT_EQ(rows, (CTRowList{p2}));

    EXPECT_EQ(table.DeleteByKey("P-4", false), 0);
    EXPECT_EQ(table.FindByKey("pn", "pn200", &rows), 1);
    EXPECT_EQ(rows, (CTRowList{p3}));
    EXPECT_EQ(env.globalIndex.FindFirst("P-4"), nullptr);
    EXPECT_EQ(table.DeleteRow(p3, false), 0);
    EXPECT_EQ(table.FindByKey("pn", "pn200", &rows), 0);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(env.globalIndex.GetCount(), 2);

    EXPECT_EQ(table.DeleteByKey("P-404", false), -1);
    EXPECT_EQ(table.DeleteRow(nullptr, false), -1);
    // A row that was not created by this table is refused, since the table deletes the rows it
    // owns and this one lives on the stack.
    CTXmlBase stranger;
    EXPECT_EQ(table.AddRow(&stranger, false), -1);
    EXPECT_EQ(table.AddRow(nullptr, false), -1);

    // The rows that P-2 inherits from stay readable after P-2's siblings went.
    EXPECT_EQ(p2->GetValue("h"), "44.45");
}

// Protected fields are stored enciphered in memory as well as in the file, and plain ones like
// desc stay readable. The two prices are deciphered for different levels, and the level name is
// accepted in either case.
TEST(TableWrite, SetValueEnciphersProtectedFields) {
    TableTestEnv env;
    CipherKeys keys;
    CTXmlDb table;
    const std::string path = env.Install("CustomPrices.xml");
    ASSERT_TRUE(table.LoadDbFile(path));
    ASSERT_EQ(table.SetValue("C-1", {{"pa", "100.00"}, {"pb", "5.50"}, {"desc", "plain"}}, true), 0);

    CTXmlBase* row = table.FindFirstByKey("pn", "C-1");
    EXPECT_EQ(row->GetValue("desc"), "plain");
    std::string plain;
    EXPECT_NE(row->GetValue("pa"), "100.00");
    EXPECT_TRUE(CSecurity::GetInstance()->Decrypt(row->GetValue("pa"), plain, "L1"));
    EXPECT_EQ(plain, "100.00");
    EXPECT_TRUE(CSecurity::GetInstance()->Decrypt(row->GetValue("pb"), plain, "l2"));
    EXPECT_EQ(plain, "5.50");
    const std::string file = ReadFile(path);
    EXPECT_EQ(file.find("100.00"), std::string::npos);
    // The file holds the same enciphered text as the row, so a commit does not encipher a value a
    // second time.
    EXPECT_NE(file.find(row->GetValue("pa")), std::string::npos);
}

TEST(TableWrite, ACipherFailureStoresNothing) {
    TableTestEnv env;
    CSecurityCtr::Destroy();
    CSecurity::Destroy(); // a fresh service without keys cannot encipher
    CTXmlDb table;
    ASSERT_TRUE(table.LoadDbFile(env.Install("CustomPrices.xml")));
    // The plain desc travels with the price that cannot be enciphered. Neither may be stored, so
    // that a row is never left half changed; for the unknown key C-7 no row may appear.
    EXPECT_EQ(table.SetValue("C-1", {{"pa", "100.00"}, {"desc", "changed"}}, false), -1);
    CTXmlBase* row = table.FindFirstByKey("pn", "C-1");
    EXPECT_FALSE(row->HasField("pa"));
    EXPECT_EQ(row->GetValue("desc"), "first");
    EXPECT_EQ(table.SetValue("C-7", {{"pa", "1"}}, false), -1);
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_TRUE(env.Logged("cannot be enciphered"));
    // Leaves no service behind that was created without keys, so that the next test starts its
    // own.
    CSecurityCtr::Destroy();
    CSecurity::Destroy();
}

// Every value reads back the same after a write-back, list fields' own texts included
// (empty ones too): the writer's layout never becomes a value.
TEST(TableWrite, ListFieldsReadBackTheirOwnTexts) {
    TableTestEnv env;
    const char* ddl = R"(<DDL type="base">
    <FIELD name="GlobalId" shortName="gid" type="varchar"/>
    <FIELD name="Families" shortName="famlst" type="list" optional="true">
      <ATTRIBUTE name="Primary" shortName="prim" type="varchar" optional="true"/>
      <FIELD name="FamilyKey" shortName="famk" type="varchar" optional="true"/>
      <FIELD name="Inner" shortName="inner" type="list" optional="true">
        <FIELD name="Leaf" shortName="leaf" type="varchar" optional="true"/>
      </FIELD>
    </FIELD>
    <KEY name="gid" keyField="gid" priority="primary"/></DDL>)";
    // The rows cover a list field with nothing in it, with an attribute only, with children that
    // are partly empty, with text beside a child, and with a single blank as its text.
    const std::string path = env.Write("Lists.xml", TableText("Lists", ddl, R"(<DATA>
    <ROW><gid>empty</gid><famlst/></ROW>
    <ROW><gid>attribute</gid><famlst prim="P"></famlst></ROW>
    <ROW><gid>children</gid><famlst><famk>A</famk><famk></famk><inner><leaf>x</leaf></inner><inner/></famlst></ROW>
    <ROW><gid>text</gid><famlst prim="Q">own text<famk>B</famk></famlst></ROW>
    <ROW><gid>blank</gid><famlst> </famlst></ROW>
  </DATA>)"));
    CTXmlDb table;
    ASSERT_TRUE(table.LoadDbFile(path)) << env.LogText();
    // Layout is off, so texts of list fields are compared exactly. A line break or indent added by
    // the writer would show up as a difference.
    const std::string before = Snapshot(table, false);
    EXPECT_NE(before.find("gid=[empty] famlst={}"), std::string::npos) << before;
    ASSERT_EQ(table.Commit(), 0);
    CTXmlDb reread;
    ASSERT_TRUE(reread.LoadDbFile(path)) << env.LogText();
    EXPECT_EQ(Snapshot(reread, false), before) << ReadFile(path);
    // Written and read a second time because added layout could also build up from one round to
    // the next.
    ASSERT_EQ(reread.Commit(), 0);
    CTXmlDb third;
    ASSERT_TRUE(third.LoadDbFile(path));
    EXPECT_EQ(Snapshot(third, false), before) << ReadFile(path);
}
