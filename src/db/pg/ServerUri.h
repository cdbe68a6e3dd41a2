// Which data sources name a PostgreSQL server, and how such a name is shown without its password.
//
// The rule: a data source (the connection string's Data Source, a DSN's DBQ=, tarvel-cli's --db)
// names a PostgreSQL server when, blanks at either end aside, it starts with "postgresql://" or
// "postgres://" in any letter case; libpq reads the rest (user, host or socket folder, port,
// database, parameters: see libpq's "Connection URIs"). Anything else is a file path.
#pragma once

#include <QString>
#include <QStringList>

namespace tarvel::db {

/// Whether `dataSource` names a PostgreSQL server (see above).
bool IsServerUri(const QString& dataSource);

/// `text` with every password of a URI in it hidden: "postgresql://user:***@host/db?password=***"
/// (the password of the user part and every parameter whose name ends in "password", e.g.
/// sslpassword). A text without "://" is returned as it is. Every message and every printout that
/// shows a data source or a connection string shows it through here.
QString RedactUri(const QString& text);

/// The passwords written in `uri`, as written and percent-decoded, longest first: the texts no
/// message may contain.
QStringList UriSecrets(const QString& uri);

/// `uri` as libpq takes it: blanks at either end dropped, the scheme in lower case.
QString NormalizedServerUri(const QString& uri);

}  // namespace tarvel::db
