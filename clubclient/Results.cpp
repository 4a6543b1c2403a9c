/*
 * Reads the server's results JSON into a sheet and writes it out as CSV or HTML. Both writers walk
 * `ranking` in the order received and fill the turn columns through `pointsOf`, so header and rows
 * follow the same `turns` list. The `group` flag, set while reading, replaces those turn columns
 * by a single session column in both outputs.
 */
#include "clubclient/Results.h"

#include <QJsonArray>

namespace clubclient {

ResultsSheet ResultsSheet::fromJson(const QJsonObject& results) {
    ResultsSheet s;
    s.title = results.value(u"title").toString();
    if (s.title.isEmpty())
        s.title = results.value(u"group").toString();
    for (const QJsonValue& t : results.value(u"turns").toArray())
        s.turns << Top::fromJson(t.toObject());
    s.ranking = rankingFromJson(results.value(u"ranking"));
    s.topsTotal = results.value(u"tops_total").toInt();
    // One ranked player with a session is enough to make the whole sheet a group's.
    for (const Ranked& r : s.ranking)
        if (!r.session.isEmpty())
            s.group = true;
    return s;
}

// Gives one entry for each turn kept, so that columns stay aligned: answers worth 20 at turn 1 and
// 14 at turn 3, with none at turn 2, give 20, 0, 14. The session filters only when both the caller
// and the turn name one.
QList<int> ResultsSheet::pointsOf(int player, const QString& session) const {
    QList<int> points;
    for (const Top& t : turns) {
        if (!session.isEmpty() && !t.session.isEmpty() && t.session != session)
            continue;
        int p = 0;
        for (const PlayerAnswer& a : t.answers)
            if (a.player == player)
                p = a.points;
        points << p;
    }
    return points;
}

namespace {

// A field holding a separator, a quote or a line feed is wrapped in quotes and its own quotes are
// doubled: A;"B" becomes "A;""B""". Other fields pass unchanged.
QString csvField(const QString& s) {
    if (!s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('"')) &&
        !s.contains(QLatin1Char('\n')))
        return s;
    QString q = s;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

QByteArray ResultsSheet::csv() const {
    QStringList header{QStringLiteral("rang"), QStringLiteral("joueur"), QStringLiteral("nom")};
    if (group)
        header << QStringLiteral("séance");
    else
        for (const Top& t : turns)
            header << QStringLiteral("tour %1").arg(t.turn);
    header << QStringLiteral("total") << QStringLiteral("écart");
    QString out = header.join(QLatin1Char(';')) + QLatin1Char('\n');
    for (const Ranked& r : ranking) {
        QStringList line{QString::number(r.rank), QString::number(r.player), csvField(r.name)};
        // The same test as for the header, so that each line has as many fields as the header has
        // names.
        if (group)
            line << r.session;
        else
            for (int p : pointsOf(r.player))
                line << QString::number(p);
        line << QString::number(r.total) << QString::number(r.gap);
        out += line.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

QString ResultsSheet::html() const {
    // Both %1 marks, the page title and the heading, are filled by the one `arg`.
    QString h = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title>"
                               "<style>body{font-family:sans-serif}table{border-collapse:collapse}"
                               "td,th{border:1px solid #888;padding:2px 6px;text-align:right}"
                               "td.n{text-align:left}</style></head><body><h1>%1</h1>")
                    .arg(title.toHtmlEscaped());
    if (!group && !turns.isEmpty()) {
        h += QStringLiteral("<h2>Tops</h2><table><tr><th>Tour</th><th>Top</th><th>Place</th>"
                            "<th>Points</th></tr>");
        // Each `arg` call fills the lowest marks left, so the calls must keep the order of the
        // columns.
        for (const Top& t : turns)
            h += QStringLiteral("<tr><td>%1</td><td class=\"n\">%2</td><td class=\"n\">%3</td>"
                                "<td>%4</td></tr>")
                     .arg(t.turn)
                     .arg(t.word.toHtmlEscaped(), t.coord.toHtmlEscaped())
                     .arg(t.points);
        h += QStringLiteral("</table>");
    }
    h += QStringLiteral("<h2>Classement</h2><table><tr><th>Rang</th><th>N°</th><th>Nom</th>");
    if (group)
        h += QStringLiteral("<th>Séance</th>");
    else
        for (const Top& t : turns)
            h += QStringLiteral("<th>%1</th>").arg(t.turn);
    h += QStringLiteral("<th>Total</th><th>Écart</th></tr>");
    for (const Ranked& r : ranking) {
        // The name goes in last: a % sign followed by a digit in it cannot be taken for a mark by
        // a later `arg`.
        h += QStringLiteral("<tr><td>%1</td><td>%2</td><td class=\"n\">%3</td>")
                 .arg(r.rank)
                 .arg(r.player)
                 .arg(r.name.toHtmlEscaped());
        if (group)
            h += QStringLiteral("<td class=\"n\">%1</td>").arg(r.session.toHtmlEscaped());
        else
            for (int p : pointsOf(r.player))
                h += QStringLiteral("<td>%1</td>").arg(p);
        h += QStringLiteral("<td>%1</td><td>%2</td></tr>").arg(r.total).arg(r.gap);
    }
    h += QStringLiteral("</table><p>Total des tops : %1</p></body></html>").arg(topsTotal);
    return h;
}

} // namespace clubclient
