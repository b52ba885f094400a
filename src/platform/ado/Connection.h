#pragma once

#include "platform/ado/CellTable.h"
#include "platform/ado/Command.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>

class QSqlDatabase;

namespace ado {

/// Odbc is a PostgreSQL server that is reached through ODBC; MariaDB is reached so, too.
enum class Engine { SQLite, PostgreSQL, Odbc, MariaDB };

/// What comes behind a writing: a commit may go to the server with it, and is not done where the writing is refused.
enum class Then { GoOn, Commit };

/// One open database connection, shared by the host and its components. Belongs to the program's thread; on another
/// every call raises InvalidCall, but for those that only tell what it is.
///
/// Statements are plain text, one statement a call: text after a top-level ';' and comments outside literals are
/// refused. Every failure raises runtime::RuntimeError.
///
/// Transactions are flat for one owner: BeginTrans counts only once, any CommitTrans or RollbackTrans ends it. Another owner
/// is who was there before the handler of an event (see AbandonedTransactions), or who began one past this layer: in its
/// transaction those of the handler are savepoints, so neither end of theirs is an end of its. The server's own begin
/// comes with the first write, so a transaction that was begun and forgotten holds no lock. A commit without a transaction
/// raises InvalidCall, since the work it should save was not held together; a rollback without one does nothing. When the
/// server gave a transaction up by itself, every statement and the commit raise ConnectionLost until it is rolled back, by
/// every owner for itself.
class Connection : public std::enable_shared_from_this<Connection>
{
public:
    /// "sqlite:FILE", "postgresql://USER[:PASSWORD]@HOST[:PORT]/DB[?OPTION=VALUE&...]" or "odbc:CONNECTION STRING". A missing
    /// SQLite file is an error unless `create` is set; "sqlite:FILE?mode=ro" is only looked at, and nothing is written
    /// into it or beside it.
    static std::shared_ptr<Connection> open(const QString &address, bool create = false);
    /// Works on a session that the caller has opened by Qt (QSQLITE, QPSQL or QODBC) and goes on to own: it is never closed
    /// nor opened here. While it is closed every statement raises ConnectionLost; opened again it is found again.
    static std::shared_ptr<Connection> adopt(const QSqlDatabase &database);

    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &address() const;
    Engine engine() const;
    /// The session in the engine's own interface, a sqlite3 or a PGconn; null by ODBC. Not for statements of the components.
    void *handle() const;

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    /// Whether one of the present owner's is open: within a handler those that were begun in it.
    bool inTransaction() const;
    /// Identifies that transaction, 0 for none.
    quint64 transactionSerial() const;

    /// Counts on with every writing statement that was sent.
    quint64 writes() const;
    /// A sign of what the database holds: where it is the same as before, nothing has changed since, whoever writes there, a
    /// restore and other programs included. Another one need not mean a change. Empty where there is none: by ODBC, within
    /// a transaction, on a server that follows another one, and on one whose tables may lie elsewhere. Asks the engine.
    QByteArray stateSign() const;

    /// Runs one writing statement; returns the number of rows it touched, -1 where the engine does not tell.
    int Execute(const QString &statement, Then then = Then::GoOn);
    /// Several in one go. Behind one that fails none is run, and its error is raised: within a transaction perhaps by what is
    /// asked of the connection next, which is not run either.
    void Execute(const QStringList &statements);

    // For the host's own schema and bulk work; the components use Execute and Recordset.
    /// An empty command, and its run: values travel beside the text where the engine takes them so.
    Command command() const;
    int Execute(const Command &command);
    /// Every row that one statement gives, whatever it is, as the engine has them.
    CellTable read(const QString &statement) const;

    /// Within a transaction: whether the row of that key is there. If it is, no other desk changes or deletes it until the
    /// transaction ends; one that tries waits. `also` are further conditions that it must meet, " AND ...".
    bool holdRow(const QString &table, const QString &key, qint32 value, const QString &also = {});
    /// Asks, once, what the rows of a table are known by of which no key was told, before the first list of them does.
    void learnKey(const QString &table);

private:
    friend class AbandonedTransactions;
    friend class Foresight;
    friend class Recordset;
    friend class RowStore;
    struct Private;
    Private &layer() const { return *d; }

    explicit Connection(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

using ConnectionPtr = std::shared_ptr<Connection>;

/// Another desk was faster: what was to be written or looked at is no longer what this desk knows.
[[noreturn]] void raiseConflict();

/// Stands around an event handler, which is an owner of its own: transactions that were begun inside it and are still open at
/// its end are rolled back, on every connection. Those that were open before it, the host's included, are left alone, and
/// what the handler begins lies in them as a savepoint.
class AbandonedTransactions
{
public:
    AbandonedTransactions();
    ~AbandonedTransactions();
    AbandonedTransactions(const AbandonedTransactions &) = delete;
    AbandonedTransactions &operator=(const AbandonedTransactions &) = delete;

    /// Rolls back now what was begun since the construction, before a message box is shown. One that cannot be rolled back
    /// keeps none of the others open; its error is raised when all are done.
    void rollBack();

    /// How many stand around what runs now.
    static int depth();

private:
    const int depth_;
};

} // namespace ado

Q_DECLARE_METATYPE(ado::ConnectionPtr)
