/*
 * Reads the update manifest into the global UpdateManifest and writes it back out in the same
 * shape. parseDocument turns the bytes into a small tree of Node values with QXmlStreamReader,
 * refusing document type declarations and entity references. ParseSolvarenkoManifest then finds
 * each needed element by name and stores it as soon as it is found. The remaining functions parse
 * and compare dotted version texts, check package names and size texts, hash package files, and
 * build the message a package signature covers. Every failure is thrown as an EManifestError
 * carrying one common prefix.
 */
#include "online/UpdateManifest.h"

#include "BuildSettings.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <vector>

SSolvarenko UpdateManifest;

namespace {

// fail puts this in front of every message, which gives the exact texts the header lists.
const QString kPrefix = QStringLiteral("ParseSolvarenkoManifest: ");

[[noreturn]] void fail(const QString &what)
{
    throw EManifestError(kPrefix + what);
}

// A node of the manifest's tree: an element with its attributes and children,
// or a piece of text (whitespace-only text is left out, as the reader of the
// original documents did).
struct Node {
    // Comment nodes are kept only so the trace can list them; isTextElement and elementText pass
    // over them.
    enum Kind { Element, Text, Comment };
    Kind kind = Element;
    QString name;
    QXmlStreamAttributes attributes;
    QString text; // of a text or comment node
    std::vector<Node> children;

    // Returns the first element child with exactly that name, so when a name appears twice only
    // the first is ever read.
    const Node *child(QStringView childName) const
    {
        for (const Node &c : children)
            if (c.kind == Element && c.name == childName)
                return &c;
        return nullptr;
    }
    // Also true for an element with no children or with only comments; it only decides which trace
    // line is written.
    bool isTextElement() const
    {
        for (const Node &c : children)
            if (c.kind == Element)
                return false;
        return true;
    }
    // The text directly inside an element, trimmed.
    QString elementText() const
    {
        QString t;
        for (const Node &c : children)
            if (c.kind == Text)
                t += c.text;
        // Text on both sides of a comment is joined: "2.<!--x-->2" gives the pieces "2." and "2",
        // and so "2.2".
        return t.trimmed();
    }
    QString nodeName() const
    {
        switch (kind) {
        case Text:
            return QStringLiteral("#text");
        case Comment:
            return QStringLiteral("#comment");
        case Element:
            break;
        }
        return name;
    }
};

// The document's top-level element, or an EManifestError with the parser's
// message. No document type declaration is accepted, so no entity is ever
// declared or expanded.
Node parseDocument(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    Node root;
    // Holds the chain of ancestors of the current position. A children vector only grows while its
    // owner is the innermost open element, so a reallocation moves only closed siblings and every
    // pointer here stays valid.
    std::vector<Node *> open;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // Once an error is raised, atEnd is true, so the loop stops and the error reaches fail
            // below.
            reader.raiseError(QStringLiteral("Document type declarations are not accepted."));
            break;
        case QXmlStreamReader::StartElement: {
            Node n;
            n.name = reader.qualifiedName().toString();
            n.attributes = reader.attributes();
            // The first start element becomes the root; every later one is added under the
            // innermost open element.
            if (open.empty()) {
                root = std::move(n);
                haveRoot = true;
                open.push_back(&root);
            } else {
                open.back()->children.push_back(std::move(n));
                open.push_back(&open.back()->children.back());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty())
                open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Whitespace-only runs and characters outside the root are dropped, so indentation
            // never becomes a node.
            if (!open.empty() && !reader.isWhitespace()) {
                Node n;
                n.kind = Node::Text;
                n.text = reader.text().toString();
                // Adjacent pieces (text, CDATA, character references) make one node.
                auto &siblings = open.back()->children;
                if (!siblings.empty() && siblings.back().kind == Node::Text)
                    siblings.back().text += n.text;
                else
                    siblings.push_back(std::move(n));
            }
            break;
        case QXmlStreamReader::Comment:
            if (!open.empty()) {
                Node n;
                n.kind = Node::Comment;
                n.text = reader.text().toString();
                open.back()->children.push_back(std::move(n));
            }
            break;
        case QXmlStreamReader::EntityReference:
            // An entity reference the reader leaves unresolved is refused instead of quietly
            // dropped from the text.
            reader.raiseError(QStringLiteral("Entity references are not accepted."));
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        fail(QStringLiteral("LoadFromFile Error") + reader.errorString());
    if (!haveRoot)
        fail(QStringLiteral("LoadFromFile Error") + QStringLiteral("No root element."));
    return root;
}

} // namespace

void ParseSolvarenkoManifest(const QByteArray &document, QStringList *trace)
{
    const Node root = parseDocument(document);
    // The match is exact and case-sensitive; any other root name is rejected before anything is
    // stored.
    if (root.name != QLatin1String("Harvoquin"))
        fail(QStringLiteral("XML Node missing"));
    const Node *program = root.child(u"Solvarenko");
    if (!program)
        fail(QStringLiteral("XML Solvarenko node missing"));

    // Each child adds its name, plus a second line for text:
    // "<CurrentVersion>2.2</CurrentVersion>" gives "CurrentVersion" and then "This is a text
    // element. The text is: 2.2".
    if (trace) {
        for (const Node &c : program->children) {
            trace->append(c.nodeName());
            if (c.kind == Node::Text)
                trace->append(QStringLiteral("This is a node of type Text. The text is: ")
                              + c.text);
            else if (c.kind == Node::Element && c.isTextElement())
                trace->append(QStringLiteral("This is a text element. The text is: ")
                              + c.elementText());
        }
    }

    // Any of the four children that is absent fails with the same message, so the message does not
    // say which one.
    const auto need = [program](QStringView name) {
        const Node *n = program->child(name);
        if (!n)
            fail(QStringLiteral("XML node missing"));
        return n;
    };
    // Fields are stored in this order, so a missing Application still leaves the new
    // CurrentVersion in place.
    UpdateManifest.CurrentVersion = need(u"CurrentVersion")->elementText();
    const Node *application = need(u"Application");
    UpdateManifest.Application = application->elementText();
    // The attribute must be present but may be empty; its value is only trimmed here.
    if (!application->attributes.hasAttribute(QStringLiteral("url")))
        fail(QStringLiteral("XML node missing"));
    UpdateManifest.url = application->attributes.value(QStringLiteral("url")).toString().trimmed();
    // Kept as text; ManifestSizeBytes turns it into a number.
    UpdateManifest.ApplicationSize = need(u"ApplicationSize")->elementText();
    UpdateManifest.Description = need(u"Description")->elementText();
}

QByteArray SolvarenkoManifestText(const QString &version, const QString &packageName,
                                  qint64 packageSize, const QString &serverBaseUrl)
{
    // Values are escaped for XML; the names and addresses the program makes
    // need no escaping, so they stand as they are.
    const auto esc = [](const QString &s) { return s.toHtmlEscaped().toUtf8(); };
    const QByteArray cr("\r");
    const QByteArray child("\t  ");
    QByteArray out;
    out += R"(<?xml version="1.0" encoding="UTF-8"?>)" + cr;
    out += "<Harvoquin>" + cr;
    out += "  <Solvarenko>" + cr;
    out += child + "<CurrentVersion>" + esc(version) + "</CurrentVersion>" + cr;
    out += child + "<Application url=\"" + esc(serverBaseUrl) + UpdateNames::PackageFolderPath
           + esc(packageName) + "\">" + esc(packageName) + "</Application>" + cr;
    // Written as bare decimal digits, the form ManifestSizeBytes reads back.
    out +=
        child + "<ApplicationSize>" + QByteArray::number(packageSize) + "</ApplicationSize>" + cr;
    out += child + "<Description></Description>" + cr;
    out += "  </Solvarenko>" + cr;
    out += "</Harvoquin>" + cr;
    return out;
}

QString RunningVersionText()
{
    return QStringLiteral("%1.%2")
        .arg(BuildSettings::VersionMajor)
        .arg(BuildSettings::VersionMinor);
}

std::optional<QList<quint32>> ParseVersionText(const QString &text)
{
    // Each part has at most nine digits, so toUInt always fits in quint32. "2..1", ".2", "v2" and
    // "-1" are rejected.
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})*$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return std::nullopt;
    QList<quint32> numbers;
    for (const QString &part : t.split(QLatin1Char('.')))
        numbers.append(part.toUInt());
    return numbers;
}

std::optional<int> CompareVersionTexts(const QString &a, const QString &b)
{
    const auto va = ParseVersionText(a);
    const auto vb = ParseVersionText(b);
    if (!va || !vb)
        return std::nullopt;
    // Missing numbers count as 0, so "2" equals "2.0". "2.10" against "2.9" compares 10 with 9 and
    // gives 1.
    const qsizetype n = std::max(va->size(), vb->size());
    for (qsizetype i = 0; i < n; ++i) {
        const quint32 x = i < va->size() ? va->at(i) : 0;
        const quint32 y = i < vb->size() ? vb->at(i) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool IsPlainPackageName(const QString &name)
{
    // The name must start with a letter, digit or underscore and end in ".zip" in any case.
    // "a..zip" fails the ".." test, while "SolvarenkoX_2_2.ZIP" passes.
    static const QRegularExpression form(
        QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]*\\.[Zz][Ii][Pp]$"));
    return name.size() <= 200 && form.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

QByteArray SignedUpdateMessage(const QString &version, const QByteArray &packageSha256)
{
    // The digest goes in as lowercase hex, and each line ends with LF. The version is taken as
    // given, so "2.2" and " 2.2" sign differently.
    return "SolvarenkoX update\nversion " + version.toUtf8() + "\nsha256 " + packageSha256.toHex()
           + '\n';
}

std::optional<QByteArray> FileSha256(const QString &path, QString *error)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the open file to its end in pieces. A failure to open or read returns nothing,
    // with the file's error text.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return hash.result();
}

std::optional<qint64> ManifestSizeBytes(const QString &text)
{
    // At most 18 digits, so toLongLong always fits in qint64. " 1234567 " gives 1234567, while
    // "1e6", "-5" and "" give nothing.
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,18}$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

QString BundlePackageName()
{
    return QStringLiteral("%1_%2_%3.zip")
        .arg(QLatin1String(BuildSettings::ProgramName))
        .arg(BuildSettings::VersionMajor)
        .arg(BuildSettings::VersionMinor);
}

bool IsBundleMakerRequest(const QString &fileName)
{
    // Both the build setting and the case-sensitive marker are needed.
    return BuildSettings::BundleMakerEnabled
           && fileName.contains(QLatin1String(UpdateNames::BundleMakerMarker), Qt::CaseSensitive);
}
