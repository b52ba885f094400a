#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Outcome
{
    int status = -1;
    QString output;
    QString complaint;
};

/// The built desk, with a user's folders of its own.
class CommandLine : public testing::Test
{
protected:
    Outcome desk(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "HOME"})
            environment.insert(QString::fromLatin1(folder), folder_.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/desk"), arguments);
        if (!process.waitForFinished(60'000)) {
            process.kill();
            process.waitForFinished();
            return {-1, {}, QStringLiteral("did not end")};
        }
        const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return {status, QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    QString inFolder(const QString &name) const { return folder_.filePath(name); }
    QString address(const QString &name) const { return QStringLiteral("sqlite:") + inFolder(name); }
    void write(const QString &name, const QByteArray &content) const
    {
        QFile file(inFolder(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }

    QTemporaryDir folder_;
};

} // namespace

TEST_F(CommandLine, AnswersWrongUseWithAMessageAndStatusTwo)
{
    write(QStringLiteral("bare.db"), {});
    write(QStringLiteral("notes.txt"), QByteArray(5'000, 'x'));
    ASSERT_EQ(desk({QStringLiteral("--database"), address(QStringLiteral("clinic.db")), QStringLiteral("--make"),
                    QStringLiteral("small")})
                  .status,
              0);
    const QString clinic = address(QStringLiteral("clinic.db"));
    const struct
    {
        QStringList arguments;
        const char *complaint;
    } uses[]{
        {{QStringLiteral("--patients")}, "모르는 옵션입니다: --patients"},
        {{QStringLiteral("clinic.db")}, "모르는 옵션입니다: clinic.db"},
        {{QStringLiteral("--make")}, "옵션에 값이 없습니다: --make"},
        {{QStringLiteral("--database"), QStringLiteral("--manage")}, "옵션에 값이 없습니다: --database"},
        {{QStringLiteral("--make"), QStringLiteral("huge")}, "empty, small, large 중 하나"},
        {{QStringLiteral("--patient"), QStringLiteral("첫째")}, "환자 번호를 쓰십시오"},
        {{QStringLiteral("--patient"), QStringLiteral("0")}, "환자 번호를 쓰십시오"},
        {{QStringLiteral("--manage")}, "--patient와 함께"},
        {{QStringLiteral("--make"), QStringLiteral("small"), QStringLiteral("--patient"), QStringLiteral("1")}, "함께 쓸 수 없습니다"},
        {{QStringLiteral("--check"), QStringLiteral("--backup"), inFolder(QStringLiteral("x"))}, "한 번에 하나만"},
        {{QStringLiteral("--check"), QStringLiteral("--database"), address(QStringLiteral("bare.db"))}, "테이블이 없는"},
        {{QStringLiteral("--restore"), inFolder(QStringLiteral("notes.txt")), QStringLiteral("--database"), clinic}, "백업 파일이 아닙니다"},
        {{QStringLiteral("--check"), QStringLiteral("--database"), QStringLiteral("postgresql://desk:secret@127.0.0.1:1/none")},
         "postgresql://desk@127.0.0.1:1/none"},
        {{QStringLiteral("--walk"), inFolder(QStringLiteral("out")), QStringLiteral("--database"), clinic}, "함께 쓸 수 없습니다"},
        {{QStringLiteral("--patient"), QStringLiteral("1"), QStringLiteral("--patient"), QStringLiteral("2")}, "두 번"},
        {{QStringLiteral("--database"), clinic, QStringLiteral("--patient"), QStringLiteral("31")}, "환자가 없습니다: 31"},
        {{QStringLiteral("--database"), address(QStringLiteral("none.db"))}, "none.db"},
        {{QStringLiteral("--database"), inFolder(QStringLiteral("clinic.db"))}, "주소"},
        {{QStringLiteral("--database"), QStringLiteral("postgresql://nobody@127.0.0.1:1/none")}, "연결할 수 없습니다"},
        {{QStringLiteral("--database"), QStringLiteral("odbc:DRIVER={no such driver}")}, "연결할 수 없습니다"},
        {{QStringLiteral("--database"), address(QStringLiteral("bare.db"))}, "테이블이 없는"},
        {{QStringLiteral("--database"), address(QStringLiteral("notes.txt"))}, "notes.txt"},
        {{QStringLiteral("--database"), clinic, QStringLiteral("--make"), QStringLiteral("empty")}, "이미 있는"},
        {{QStringLiteral("--database"), address(QStringLiteral("no/such/folder.db")), QStringLiteral("--make"), QStringLiteral("empty")},
         "데이터베이스"},
    };
    for (const auto &use : uses) {
        const Outcome outcome = desk(use.arguments);
        const std::string told = use.arguments.join(u' ').toStdString();
        EXPECT_EQ(outcome.status, 2) << told;
        EXPECT_TRUE(outcome.complaint.contains(QString::fromUtf8(use.complaint))) << told << "\n" << outcome.complaint.toStdString();
    }
    EXPECT_FALSE(QFile::exists(inFolder(QStringLiteral("none.db"))));
    EXPECT_FALSE(QFile::exists(inFolder(QStringLiteral("out"))));
}

TEST_F(CommandLine, MakesTheDefaultClinicInTheUsersFolder)
{
    EXPECT_EQ(desk({QStringLiteral("--make"), QStringLiteral("small")}).status, 0);
    EXPECT_TRUE(QFile::exists(inFolder(QStringLiteral("zelvo-desk/small.db"))));
    EXPECT_EQ(desk({QStringLiteral("--make"), QStringLiteral("small")}).status, 2);
}

TEST_F(CommandLine, ChecksBacksUpAndRestores)
{
    const QStringList database{QStringLiteral("--database"), address(QStringLiteral("clinic.db"))};
    const QString copy = inFolder(QStringLiteral("copy.backup"));
    ASSERT_EQ(desk(database + QStringList{QStringLiteral("--make"), QStringLiteral("small")}).status, 0);
    const Outcome saved = desk(database + QStringList{QStringLiteral("--backup"), copy});
    EXPECT_EQ(saved.status, 0);
    EXPECT_TRUE(saved.complaint.contains(QStringLiteral("(100%)"))) << saved.complaint.toStdString();

    QProcess damage; // the database's own command-line tool
    damage.start(QStringLiteral("sqlite3"), {inFolder(QStringLiteral("clinic.db")),
                                             QStringLiteral("UPDATE tPSTransaction SET tpstrans_Operator = 7 WHERE tpstrans_PK = 5")});
    ASSERT_TRUE(damage.waitForFinished() && damage.exitCode() == 0);
    const Outcome violated = desk(database + QStringList{QStringLiteral("--check")});
    EXPECT_EQ(violated.status, 1);
    for (const char *told : {"위반  방법이나 결재 코드가 잘못된 수납 내역: 1건\n", "수납번호 5 ", "조치: ", "18개 항목 중 1개에서"})
        EXPECT_TRUE(violated.output.contains(QString::fromUtf8(told))) << told << violated.output.toStdString();

    EXPECT_EQ(desk(database + QStringList{QStringLiteral("--restore"), copy}).status, 0);
    EXPECT_EQ(desk(database + QStringList{QStringLiteral("--check")}).status, 0);
}

TEST_F(CommandLine, TellsItsOptionsWhenAsked)
{
    const Outcome outcome = desk({QStringLiteral("--help")});
    EXPECT_EQ(outcome.status, 0);
    for (const char *option : {"--database", "--make", "--patient", "--manage", "--walk", "--check", "--backup", "--restore"})
        EXPECT_TRUE(outcome.output.contains(QString::fromLatin1(option))) << option;
}

TEST_F(CommandLine, MakesAClinicWithoutShowingThePassword)
{
    TestDatabase server(ado::Engine::PostgreSQL, false);
    const QString address = QString(server.address()).replace(QStringLiteral("clinic@"), QStringLiteral("clinic:s3cret@"));
    for (const int status : {0, 2}) { // the second time there is one already
        const Outcome outcome = desk({QStringLiteral("--make"), QStringLiteral("empty"), QStringLiteral("--database"), address});
        EXPECT_EQ(outcome.status, status);
        EXPECT_TRUE(outcome.complaint.contains(server.serverDatabase())) << outcome.complaint.toStdString();
        EXPECT_FALSE(outcome.complaint.contains(QStringLiteral("s3cret"))) << outcome.complaint.toStdString();
    }
}
