#include "desk/schema/Tables.h"
#include "tests/desk/DeskProgram.h"
#include "tests/desk/Earlier.h"
#include "tests/support/Cases.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ostream>

namespace {

/// Takes arguments between blanks; "~" stands for the folder.
class CommandLine : public DeskProgram
{
protected:
    QStringList split(QString arguments) const
    {
        return arguments.replace("~", folder_.path() + "/").split(' ', Qt::SkipEmptyParts);
    }
    Outcome desk(const QString &arguments) const { return DeskProgram::desk(split(arguments)); }
    /// By a user to whom permissions matter.
    Outcome deskOfNobody(const QString &arguments) const
    {
        QProcess process;
        process.setChildProcessModifier([] {
            if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
                std::_Exit(3);
        });
        start(process, split(arguments));
        return outcomeOf(process);
    }

    QString inFolder(const QString &name) const { return folder_.filePath(name); }
    void write(const QString &name, const QByteArray &content) const
    {
        QFile file(inFolder(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }

    /// By the database's own command-line tool.
    void sqlite(const char *name, const QString &statements) const
    {
        QProcess tool;
        tool.start(QStringLiteral("sqlite3"), {inFolder(QString::fromLatin1(name)), statements});
        ASSERT_TRUE(tool.waitForFinished() && tool.exitCode() == 0) << tool.readAllStandardError().toStdString();
    }

    static constexpr unsigned nobody = 65534;
};

} // namespace

TEST_F(CommandLine, AnswersWrongUseWithAMessageAndStatusTwo)
{
    write(QStringLiteral("bare.db"), {});
    write(QStringLiteral("notes.txt"), QByteArray(5'000, 'x'));
    ASSERT_EQ(desk("--database sqlite:~clinic.db --make small").status, 0);
    ASSERT_EQ(desk("--database sqlite:~newer.db --make empty").status, 0);
    sqlite("newer.db", "UPDATE t_DeskSchema SET DS_Version = 99");
    for (const QStringList &use : casesOf("desk/wrong-use.cases", 2)) {
        SCOPED_TRACE(use[0].toStdString());
        const Outcome outcome = desk(use[0]);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_FALSE(outcome.complaint.contains("s3cret"));
        EXPECT_TRUE(outcome.complaint.contains(use[1])) << outcome.complaint.toStdString();
    }
    EXPECT_FALSE(QFile::exists(inFolder(QStringLiteral("none.db"))));
    EXPECT_FALSE(QFile::exists(inFolder(QStringLiteral("out"))));
}

TEST_F(CommandLine, MakesTheDefaultClinicOnceWhenManyDesksStartAtOnce)
{
    std::array<QProcess, 8> desks;
    for (QProcess &process : desks)
        start(process, {QStringLiteral("--until-shown")});
    for (QProcess &process : desks) {
        const Outcome outcome = outcomeOf(process);
        EXPECT_EQ(outcome.status, 0) << outcome.complaint.toStdString();
    }
    EXPECT_EQ(QDir(inFolder(QStringLiteral("zelvo-desk"))).entryList({"small*"}, QDir::Files), QStringList("small.db"));
}

TEST_F(CommandLine, SaysAtTheStartWhatItCannotWrite)
{
    const QString make = "--make small --database sqlite:~db/clinic.db";
    const QString open = "--until-shown --database sqlite:~db/clinic.db";
    for (const char *folder : {"db", "zelvo-desk"})
        ASSERT_TRUE(QDir().mkpath(inFolder(QLatin1String(folder))));
    const auto giveToNobody = [this](const char *name) {
        return ::geteuid() != 0 || ::chown(qPrintable(inFolder(QLatin1String(name))), nobody, nobody) == 0;
    };
    ASSERT_TRUE(giveToNobody("") && giveToNobody("db") && giveToNobody("zelvo-desk"));
    ASSERT_EQ(deskOfNobody(make).status, 0);
    write(QStringLiteral("db/clinic.db-wal"), {});
    ASSERT_TRUE(giveToNobody("db/clinic.db-wal"));
    const struct
    {
        const char *locked; ///< read-only meanwhile
        QString arguments;
        int status;
    } starts[]{
        {"", open, 2}, // the later starts find the component registered, and can do without
        {"db/clinic.db", open, 2},
        {"db/clinic.db-wal", open, 2},
        {"db", open, 2},
        {"zelvo-desk", "--until-shown", 2},
        {"nothing", open, 0},
        {"", open, 0},
    };
    for (const auto &start : starts) {
        const QString locked = QDir::cleanPath(inFolder(QLatin1String(start.locked)));
        const QFile::Permissions before = QFile::permissions(locked);
        QFile::setPermissions(locked, before & ~(QFile::WriteOwner | QFile::WriteUser));
        const Outcome outcome = deskOfNobody(start.arguments);
        QFile::setPermissions(locked, before);
        EXPECT_EQ(outcome.status, start.status) << start.locked;
        EXPECT_EQ(outcome.complaint.contains("권한을 확인하십시오: " + locked + '\n'), QFile::exists(locked))
            << start.locked << '\n'
            << outcome.complaint.toStdString();
    }
}

TEST_F(CommandLine, ChecksBacksUpAndRestores)
{
    const QString database = "--database sqlite:~clinic.db ";
    ASSERT_EQ(desk(database + "--make small").status, 0);
    const Outcome saved = desk(database + "--backup ~copy.backup");
    EXPECT_EQ(saved.status, 0);
    EXPECT_TRUE(saved.complaint.contains("(100%)")) << saved.complaint.toStdString();

    sqlite("clinic.db", "UPDATE tPSTransaction SET tpstrans_Operator = 7 WHERE tpstrans_PK = 5");
    const Outcome violated = desk(database + "--check");
    EXPECT_EQ(violated.status, 1);
    for (const char *told : {"발견       방법이나 결재방법이 잘못된 수납 내역: 1건\n", "수납번호 5 ",
                             "조치: ", "24개 항목을 검사했습니다. 1개에서"})
        EXPECT_TRUE(violated.output.contains(QString::fromUtf8(told))) << told << violated.output.toStdString();

    const Outcome verified = desk("--verify ~copy.backup");
    EXPECT_EQ(verified.status, 0) << verified.complaint.toStdString();
    EXPECT_TRUE(verified.output.contains("24개 항목을")) << verified.output.toStdString();

    EXPECT_EQ(desk(database + "--restore ~copy.backup").status, 0);
    EXPECT_EQ(desk(database + "--check").status, 0);
}

TEST_F(CommandLine, ChecksAFileAndLeavesItAndItsFolderToTheLastByte)
{
    const QDir db(inFolder("db"));
    ASSERT_TRUE(QDir().mkpath(db.path()));
    const auto inDb = [&] {
        QMap<QString, QByteArray> files;
        for (const QString &name : db.entryList(QDir::Files)) {
            QFile file(db.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            if (!name.endsWith("-shm")
                || !db.exists("clinic.db-wal")) // the index of a log comes and goes with its readers
                files.insert(name, file.readAll());
        }
        return files;
    };
    ASSERT_EQ(desk("--make small --database sqlite:~db/clinic.db").status, 0);
    for (const char *prepared : {"DELETE FROM tPSOrderMaster WHERE OrdM_PK = 7", // by another program: its place waits
                                 "PRAGMA journal_mode = DELETE", "PRAGMA journal_mode = WAL", "(a log)"}) {
        if (*prepared == '(') { // as a crash leaves it
            const ado::ConnectionPtr open = ado::Connection::open("sqlite:" + db.filePath("clinic.db"));
            open->Execute("DELETE FROM tPSOrderDetail WHERE OrdM_PK = 7");
            for (const char *part : {"clinic.db", "clinic.db-wal"})
                ASSERT_TRUE(QFile::copy(db.filePath(part), inFolder(part)));
        } else {
            sqlite("db/clinic.db", QString::fromLatin1(prepared));
        }
        for (const char *part : {"clinic.db", "clinic.db-wal"}) {
            if (QFile::exists(inFolder(part))) {
                QFile::remove(db.filePath(part));
                ASSERT_TRUE(QFile::rename(inFolder(part), db.filePath(part)));
            }
        }
        for (const bool locked : {false, true}) {
            SCOPED_TRACE(prepared + std::string(locked ? " and locked" : ""));
            const auto all = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
            QFile::setPermissions(inFolder(""), all | QFile::WriteOwner | QFile::WriteOther);
            for (const QString &name : db.entryList(QDir::Files))
                QFile::setPermissions(db.filePath(name), QFile::ReadOwner | QFile::ReadOther);
            QFile::setPermissions(db.path(), locked ? all : all | QFile::WriteOwner);
            const QMap<QString, QByteArray> before = inDb();
            const Outcome outcome = locked ? deskOfNobody("--check --database sqlite:~db/clinic.db")
                                           : desk("--check --database sqlite:~db/clinic.db");
            EXPECT_EQ(outcome.status, 1) << outcome.complaint.toStdString() << outcome.output.toStdString();
            const QMap<QString, QByteArray> after = inDb();
            EXPECT_EQ(after.keys(), before.keys());
            EXPECT_TRUE(after == before);
            QFile::setPermissions(db.path(), all | QFile::WriteOwner);
            for (const QString &name : db.entryList(QDir::Files))
                QFile::setPermissions(db.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}

TEST_F(CommandLine, CopiesImportsAndBringsAnOrderBack)
{
    write(QStringLiteral("tea.csv"), "분류,물품명,판매단가\n차,새 차,\"5,000\"\n");
    ASSERT_EQ(desk("--database sqlite:~clinic.db --make small").status, 0);
    const struct
    {
        const char *arguments;
        const char *told;
    } uses[]{
        {"--copy-to sqlite:~copy.db --database sqlite:~clinic.db", "  tPSOrderMaster 320건\n"},
        {"--import ~tea.csv --dry-run", "2번째 줄 · 추가 · 분류 차 · 물품명 새 차 · 판매단가(원) 5,000원"},
        {"--import ~tea.csv --dry-run", "추가 1건, 수정 0건, 그대로 0건 (--dry-run: 저장하지 않았습니다.)"},
        {"--import ~tea.csv", "추가 1건, 수정 0건, 그대로 0건\n"},
        {"--import ~tea.csv", "추가 0건, 수정 0건, 그대로 1건\n"},
        {"--export ~list.csv", "물품 63건을 저장했습니다"},
        {"--restore journal --order 7", "복원했습니다: 거래번호 7 · 환자번호 "},
        {"--check", "문제가 없습니다"},
        {"--set ReceiptPrinter=TM=T88", "저장했습니다: 영수증프린터디바이스=TM=T88\n"},
        {"--set 물품판매중앙콜사인=Central.clsServer", "저장했습니다: 물품판매중앙콜사인=Central.clsServer\n"},
        {"--set formpos_x=-12", "저장했습니다: FormPos_x=-12\n"},
        {"--set", "  영수증프린터디바이스=TM=T88\n"},
        {"--set", "copy.db\n  물품판매중앙콜사인=Central.clsServer\n"},
        {"--set ReceiptPrinter=", "저장했습니다: 영수증프린터디바이스=<자동설정>\n"},
    };
    for (const auto &use : uses) {
        if (QLatin1String(use.arguments).contains(QLatin1String("--order")))
            sqlite("copy.db", "DELETE FROM tPSOrderDetail WHERE OrdM_PK = 7; DELETE FROM tPSTransaction WHERE "
                              "tpstrans_OrderM_PK = 7; DELETE FROM tPSOrderMaster WHERE OrdM_PK = 7");
        const QString elsewhere = QLatin1String(use.arguments).contains(QLatin1String("--database"))
                                      ? QString()
                                      : QStringLiteral(" --database sqlite:~copy.db");
        const Outcome outcome = desk(QString::fromUtf8(use.arguments) + elsewhere);
        EXPECT_EQ(outcome.status, 0) << outcome.complaint.toStdString();
        EXPECT_TRUE(outcome.output.contains(QString::fromUtf8(use.told))) << use.told << outcome.output.toStdString();
    }
}

TEST_F(CommandLine, UpgradesAnEarlierClinicOnceAndSaysWhenItIsDue)
{
    const QString database = "--database sqlite:~clinic.db ";
    sqlite("clinic.db", earlierStatements("1-first", ado::Engine::SQLite).join(u';'));
    const auto backups = [&] { return QDir(folder_.path()).entryList({"clinic-before-upgrade-*.backup"}).size(); };
    const Outcome started = desk(database + "--until-shown");
    EXPECT_EQ(started.status, 0);
    EXPECT_TRUE(started.complaint.contains("desk --upgrade")) << started.complaint.toStdString();
    const Outcome planned = desk(database + "--upgrade --dry-run");
    EXPECT_TRUE(planned.output.contains("\nDROP INDEX ixIncomingProduct;\n")) << planned.output.toStdString();
    EXPECT_EQ(backups(), 0);

    const Outcome done = desk(database + "--upgrade");
    EXPECT_EQ(done.status, 0) << done.complaint.toStdString();
    EXPECT_TRUE(done.output.contains("인덱스 교체: ixIncomingProduct\n")) << done.output.toStdString();
    EXPECT_EQ(backups(), 1);
    const Outcome again = desk(database + "--upgrade");
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.output.contains("바뀐 것은 없습니다")) << again.output.toStdString();
    EXPECT_EQ(backups(), 1);
    EXPECT_FALSE(desk(database + "--until-shown").complaint.contains("--upgrade"));
}

TEST_F(CommandLine, TellsItsVersion)
{
    const Outcome version = desk("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.toStdString(), "desk " ZELVO_VERSION "\n");
}

TEST_F(CommandLine, KeepsALogOfErrorsWhoseNameTheHelpTells)
{
    EXPECT_EQ(desk("--check --database postgresql://desk:s3cret@127.0.0.1:1/none").status, 2);
    const QString help = desk("--help").output.trimmed();
    QFile log(help.section('\n', -1).trimmed());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << help.toStdString();
    EXPECT_TRUE(log.fileName().startsWith(folder_.path() + "/zelvo-desk/"));
    const QStringList lines = QString::fromUtf8(log.readAll()).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QString::fromLatin1("zelvo-desk " ZELVO_VERSION ", Qt %1, database "
                                                      "postgresql://desk@127.0.0.1:1/none")
                                      .arg(qVersion())))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(" zelvo.database: error -2147467259 ")) << lines[1].toStdString();
    EXPECT_FALSE(lines.join(' ').contains("s3cret"));
}

TEST_F(CommandLine, WorksOnWithoutALogAndSaysSoOnce)
{
    write(QStringLiteral("zelvo-desk"), {}); // where the folder should be
    const auto complaints = [](const Outcome &outcome) {
        return outcome.complaint.count("기록 파일을 쓸 수 없습니다");
    };
    const Outcome made = desk("--make small --database sqlite:~clinic.db");
    EXPECT_EQ(made.status, 0);
    EXPECT_EQ(complaints(made), 1) << made.complaint.toStdString();
    EXPECT_EQ(complaints(desk("--check --database sqlite:~none.db")), 1) << "with an error to keep, too";
}

TEST_F(CommandLine, MakesAnEmptyClinicWithoutShowingThePassword)
{
    TestDatabase server(ado::Engine::PostgreSQL, false);
    const QString address =
        QString(server.address()).replace(QStringLiteral("clinic@"), QStringLiteral("clinic:s3cret@"));
    for (const int status : {0, 2}) { // the second time there is one already
        const Outcome outcome = desk("--make empty --database " + address);
        EXPECT_EQ(outcome.status, status);
        EXPECT_TRUE(outcome.complaint.contains(server.serverDatabase())) << outcome.complaint.toStdString();
        EXPECT_FALSE(outcome.complaint.contains("s3cret")) << outcome.complaint.toStdString();
    }
    for (const schema::TablePlan &table : schema::tablePlans())
        EXPECT_EQ(server.value(QString("SELECT COUNT(*) FROM ") + table.name), "0") << table.name;
}
