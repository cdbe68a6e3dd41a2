// Which data sources are servers, and that no password of a URI reaches a message.
#include <gtest/gtest.h>

#include "db/Connection.h"
#include "db/pg/ServerUri.h"

namespace tarvel::db {
namespace {

TEST(ServerUri, OnlyThePostgresqlSchemesNameAServer) {
  for (const char* server : {"postgresql://h/db", "postgres://h",
                             "  PostgreSQL://tarvel@/korv?host=/run ", "POSTGRES://U@H"}) {
    EXPECT_TRUE(IsServerUri(QString::fromUtf8(server))) << server;
  }
  for (const char* file : {"/srv/erp/KORV.mdb", "\\\\SRV\\ERP\\KORV.MDB", "postgresql:/h/db",
                           "pgsql://h/db", "C:\\postgresql\\KORV.mdb", "", "file://x/KORV.mdb"}) {
    EXPECT_FALSE(IsServerUri(QString::fromUtf8(file))) << file;
  }
  EXPECT_EQ(NormalizedServerUri(" POSTGRES://U@H/Korv "), "postgres://U@H/Korv");
}

TEST(ServerUri, PasswordsAreHiddenWhereverTheyAreWritten) {
  const struct {
    const char* uri;
    const char* shown;
    QStringList secrets;
  } cases[] = {
      {"postgresql://clerk:s3cret@db.shop:5433/korv",
       "postgresql://clerk:***@db.shop:5433/korv",
       {"s3cret"}},
      {"postgresql://clerk@db/korv?sslmode=require&password=p%40ss&SSLPassword=k",
       "postgresql://clerk@db/korv?sslmode=require&password=***&SSLPassword=***",
       {"p%40ss", "p@ss", "k"}},
      // Unencoded "/" and "@" in a password: the user part ends at the last "@".
      {"postgres://u:a/b@c@host/db", "postgres://u:***@host/db", {"a/b@c"}},
      {"postgresql://tarvel@/tarvel?host=/tmp/pg&port=5432",
       "postgresql://tarvel@/tarvel?host=/tmp/pg&port=5432",
       {}},
      {"/srv/erp/KORV.mdb", "/srv/erp/KORV.mdb", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RedactUri(QString::fromUtf8(c.uri)), QString::fromUtf8(c.shown)) << c.uri;
    QStringList secrets = UriSecrets(QString::fromUtf8(c.uri));
    secrets.sort();
    QStringList expected = c.secrets;
    expected.sort();
    EXPECT_EQ(secrets, expected) << c.uri;
  }
}

TEST(ServerUri, AFailedConnectionNamesTheServerWithoutItsPassword) {
  // A socket folder that does not exist fails at once, without any network.
  for (const char* connection :
       {"Data Source=postgresql://clerk:Pa55word@/korv?host=/nonexistent/tarvel-socket",
        "Data Source=postgresql://clerk@/korv?host=/nonexistent/tarvel-socket&password=Pa55word",
        "Data Source=\"postgresql://clerk:Pa55word@/korv?host=/nonexistent/x;y\"",
        "Data Source=postgresql://clerk:Pa55word@/korv?host=/nonexistent&port=notaport",
        "Data Source=postgresql://clerk:Pa55word@[::1"}) {
    try {
      Connection::Open(QString::fromUtf8(connection));
      ADD_FAILURE() << "opened " << connection;
    } catch (const DbError& e) {
      EXPECT_FALSE(e.Description().contains(QStringLiteral("Pa55word")))
          << e.Description().toStdString();
      EXPECT_FALSE(e.Statement().contains(QStringLiteral("Pa55word")));
      EXPECT_TRUE(e.Description().startsWith(QStringLiteral("無法連線到資料庫伺服器 postgres")))
          << e.Description().toStdString();
    }
  }
  // A mistyped scheme is a file that does not exist; its name is shown without the password too.
  try {
    Connection::Open(QStringLiteral("Data Source=postgresq://clerk:Pa55word@db/korv"));
    ADD_FAILURE();
  } catch (const DbError& e) {
    EXPECT_EQ(e.Description(), QStringLiteral("找不到資料庫檔案：postgresq://clerk:***@db/korv"));
  }
}

}  // namespace
}  // namespace tarvel::db
