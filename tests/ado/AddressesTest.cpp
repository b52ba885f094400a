#include "platform/ado/PostgresAddress.h"
#include "platform/ado/ShownAddress.h"
#include "tests/ado/Desks.h"
#include "tests/support/Cases.h"
#include "tests/support/PostgresServer.h"

#include <QUrl>

#include <filesystem>

TEST(Addresses, OfAPostgresServerTakeAPercentEncodedHostAndOptions)
{
    TestDatabase clinic(ado::Engine::PostgreSQL);
    const QString folder = clinic.address().section(QStringLiteral("host="), 1);
    const QString address =
        QStringLiteral("postgresql://clinic:any%20word@%1:5432/%2?application_name=it's%3B%20a%20desk")
            .arg(QString::fromUtf8(QUrl::toPercentEncoding(folder)), clinic.serverDatabase());
    const ado::ConnectionPtr desk = ado::Connection::open(address);
    Recordset name;
    name.Open(QStringLiteral("SELECT current_setting('application_name') AS Result"), desk, CursorType::Static,
              LockType::ReadOnly);
    EXPECT_EQ(name.value("Result"), QVariant("it's; a desk"));
    EXPECT_EQ(errorOf([&] { ado::Connection::open(address + QStringLiteral("&port=1")); }),
              ErrorNumber::ConnectionLost);
}

TEST(Addresses, HandOnAPasswordOfAnySigns)
{
    const auto replaced = [](QString text, const char *from, const char *to) {
        return text.replace(QLatin1String(from), QLatin1String(to));
    };
    TestDatabase clinic(ado::Engine::PostgreSQL);
    const ado::ConnectionPtr owner = ado::Connection::open(clinic.address());
    const QString password = QStringLiteral(R"(a;b'c"d\e=f g%3B@/?&{h}})");
    owner->Execute(QStringLiteral("CREATE ROLE guarded LOGIN PASSWORD '%1'").arg(replaced(password, "'", "''")));

    const QString name = clinic.serverDatabase();
    const QString folder = clinic.address().section(QStringLiteral("host="), 1);
    const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(password));
    const QString braced = replaced(password, "}", "}}");
    const QString source =
        replaced(PostgresServer::instance().odbcAddress(name), "Username=clinic", "Username=guarded");
    for (const QString &address :
         {QStringLiteral("postgresql://guarded:%1@/%2?host=%3").arg(encoded, name, folder),
          QStringLiteral("postgresql:///?user=guarded&dbname=%2&password=%1&host=%3").arg(encoded, name, folder),
          source + QStringLiteral(";Password={%1}").arg(braced)}) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(errorOf([&] { ado::Connection::open(address); }), std::nullopt);
        const QString wrong = replaced(replaced(address, "a;b", "a b"), "a%3Bb", "a%20b");
        EXPECT_EQ(errorOf([&] { ado::Connection::open(wrong); }), ErrorNumber::ConnectionLost);
    }
    owner->Execute(QStringLiteral("DROP ROLE guarded"));
}

TEST(Addresses, HandOnNamesOfAnySigns)
{
    TestDatabase clinic(ado::Engine::PostgreSQL);
    const ado::ConnectionPtr owner = ado::Connection::open(clinic.address());
    const QString user = QStringLiteral(R"(a;b'c\d=e f%3B@/?&{g})");
    const QString database = QStringLiteral(R"(한;의'원\a=b c%3B@/?&{d})");
    owner->Execute(QStringLiteral("CREATE ROLE \"%1\" LOGIN").arg(user));
    owner->Execute(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0").arg(database));

    const auto encoded = [](const QString &text) { return QString::fromUtf8(QUrl::toPercentEncoding(text)); };
    const QString folder = clinic.address().section(QStringLiteral("host="), 1);
    for (const QString &address :
         {QStringLiteral("postgresql://%1@/%2?host=%3").arg(encoded(user), encoded(database), folder),
          QStringLiteral("postgresql:///?user=%1&dbname=%2&host=%3").arg(encoded(user), encoded(database), folder)}) {
        SCOPED_TRACE(address.toStdString());
        const ado::ConnectionPtr desk = ado::Connection::open(address);
        Recordset who;
        who.Open(QStringLiteral("SELECT current_user AS u, current_database() AS d"), desk, CursorType::Static,
                 LockType::ReadOnly);
        EXPECT_EQ(who.value("u").toString(), user);
        EXPECT_EQ(who.value("d").toString(), database);
    }
    PostgresServer::instance().dropDatabase(u'"' + database + u'"');
    owner->Execute(QStringLiteral("DROP ROLE \"%1\"").arg(user));
}

TEST(Addresses, NameAServerByNameNumberOrSocket)
{
    for (const QStringList &server : casesOf("ado/servers.cases", 3)) {
        SCOPED_TRACE(server[0].toStdString());
        QHash<QString, QString> last;
        for (const auto &[name, value] : ado::postgresParameters(server[0]))
            last[name] = value;
        EXPECT_EQ(last[QStringLiteral("host")], server[1]);
        EXPECT_EQ(last[QStringLiteral("port")], server[2]);
        EXPECT_EQ(last[QStringLiteral("dbname")], "clinic");
    }
}

TEST(Addresses, OfSeveralServersEndAtTheFirstThatFitsAndTellOfEach)
{
    TestDatabase clinic(ado::Engine::PostgreSQL);
    const QString folder =
        QString::fromUtf8(QUrl::toPercentEncoding(clinic.address().section(QStringLiteral("host="), 1)));
    const auto open = [&](const QString &servers, const char *options) {
        return ado::Connection::open(QStringLiteral("postgresql://clinic@%1/%2%3")
                                         .arg(servers, clinic.serverDatabase(), QLatin1String(options)));
    };
    const char *const readOnly = "?options=-c%20default_transaction_read_only%3Don";
    const char *const mustWrite = "?target_session_attrs=read-write&options=-c%20default_transaction_read_only%3Don";
    const QString store = QStringLiteral("INSERT INTO t_HospSetup (HS_KEY) VALUES ('a')");
    open(QStringLiteral("127.0.0.1:1,") + folder, "?target_session_attrs=read-write")->Execute(store);

    const struct
    {
        QString servers;
        const char *options;
        std::vector<const char *> told;
    } cases[] = {
        {QStringLiteral("127.0.0.1:1,[::1]:2"), "", {"127.0.0.1", "port 1", "::1", "port 2"}},
        {folder, readOnly, {"읽기 전용 서버라 저장하지 않았습니다."}},
        {QStringLiteral("127.0.0.1:1,") + folder, mustWrite, {"port 1", "맞는 서버가 지금 없습니다."}},
    };
    for (const auto &one : cases) {
        try {
            open(one.servers, one.options)->Execute(store);
            ADD_FAILURE() << one.servers.toStdString();
        } catch (const runtime::RuntimeError &error) {
            for (const char *told : one.told)
                EXPECT_TRUE(error.description().contains(QString::fromUtf8(told))) << error.description().toStdString();
        }
    }
}

TEST(Addresses, OfAnOdbcSourceNeedNotKnowThePeculiarSettingOfTheServerBehindIt)
{
    TestDatabase clinic(ado::Engine::Odbc);
    const ado::ConnectionPtr desk =
        ado::Connection::open(QString(clinic.address()).remove(QStringLiteral("Protocol=7.4-2;")));
    desk->BeginTrans();
    desk->Execute(QStringLiteral("INSERT INTO t_HospSetup (HS_KEY) VALUES ('a')"));
    EXPECT_TRUE(errorOf([&] { desk->Execute(QStringLiteral("INSERT INTO t_HospSetup (HS_KEY) VALUES ('a')")); }));
    desk->Execute(QStringLiteral("INSERT INTO t_HospSetup (HS_KEY) VALUES ('b')"));
    desk->CommitTrans();
    EXPECT_EQ(clinic.rows(QStringLiteral("SELECT HS_KEY FROM t_HospSetup ORDER BY 1")), (QStringList{"a", "b"}));
}

TEST(Addresses, OfAServerOfAnUntriedKindAreRefused)
{
    const QTemporaryDir folder;
    try {
        ado::Connection::open(QStringLiteral("odbc:Driver={SQLite3};Database=") + folder.filePath("x.db"));
        FAIL() << "opened";
    } catch (const runtime::RuntimeError &error) {
        EXPECT_EQ(error.number(), ErrorNumber::ConnectionLost);
        EXPECT_TRUE(error.description().contains(QStringLiteral("종류"))) << error.description().toStdString();
    }
}

TEST(Addresses, OfAFileThatIsMissingMakeNone)
{
    for (const char *name : {"sqlite:none.db", "sqlite:", "sqlite::", "sqlite::/"}) {
        EXPECT_EQ(errorOf([&] { ado::Connection::open(QString::fromLatin1(name)); }), ErrorNumber::ConnectionLost)
            << name;
        EXPECT_FALSE(std::filesystem::exists(name + 7)) << name;
    }
}

TEST(Addresses, AreShownWithoutAnythingThatMayBeAPassword)
{
    for (const QStringList &given : casesOf("ado/shown-addresses.cases", 2))
        EXPECT_EQ(ado::addressToShow(given[0]).toStdString(), given[1].toStdString()) << given[0].toStdString();
}

TEST(Addresses, WithASignOfThePasswordWhereTheServerStandsAreRefusedUnheard)
{
    for (const char *address :
         {"postgresql://desk:p@secret/word@127.0.0.1:1/clinic", "postgresql://desk:12/secret@127.0.0.1:1/clinic",
          "postgresql://desk:12?secret@127.0.0.1:1/clinic", "postgresql://desk@127.0.0.1:1/clinic?secret",
          "postgresql://desk@127.0.0.1:1/clinic?sslmode=disable&secret=1", "postgresql:desk:secret@127.0.0.1", "secret",
          "desk:secret@127.0.0.1"}) {
        try {
            ado::Connection::open(QString::fromLatin1(address));
            ADD_FAILURE() << address;
        } catch (const runtime::RuntimeError &error) {
            EXPECT_FALSE(error.description().contains("secret")) << error.description().toStdString();
        }
    }
}
