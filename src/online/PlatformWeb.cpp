/*
 * Builds every platform address from a base URL and fixed paths, and decides which addresses the
 * two browsers may load. The base URL, the maker's home page and the maker's domain come from
 * build settings, unless a test has set a replacement kept in a function-local static.
 * BuildLoginRequest puts the login and password into the address path as percent-encoded
 * Windows-1250 bytes. IsPlatformAddress compares scheme, host, port, user info and the normalised
 * path against the base. HelpNavigationFor sorts an address for the help browser by its scheme and
 * by substrings of the full address.
 */
#include "online/PlatformWeb.h"

#include "BuildSettings.h"
#include "util/Cp1250.h"

#include <QHostAddress>

namespace PlatformWeb {

namespace {

// Each override is a function-local static, made on first use. An empty optional means the build's
// value applies.
std::optional<QString> &baseOverride()
{
    static std::optional<QString> value;
    return value;
}
std::optional<QString> &homePageOverride()
{
    static std::optional<QString> value;
    return value;
}
std::optional<QString> &domainOverride()
{
    static std::optional<QString> value;
    return value;
}

// The trailing slash keeps a path such as "/App/PlatformaX" from matching.
const QString PlatformPathPrefix = QStringLiteral("/App/Platforma/");
const QString LoginPathPrefix = QStringLiteral("/App/Platforma/public/auth/test/username/");

QUrl platformUrl(const QString &pathAndQuery)
{
    // StrictMode makes a malformed base or path produce an invalid QUrl rather than a silently
    // repaired one.
    return QUrl(BaseUrl() + pathAndQuery, QUrl::StrictMode);
}

// The Windows-1250 bytes of `text`; nothing when a character has none.
std::optional<QByteArray> cp1250Bytes(const QString &text)
{
    // Windows-1250 is one byte per character, so the UTF-16 length is the exact byte count.
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        char b = 0;
        // The first character without a Windows-1250 byte abandons the whole text.
        if (!Cp1250::tryEncode(c.unicode(), b))
            return std::nullopt;
        bytes.append(b);
    }
    return bytes;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QString BaseUrl()
{
    return baseOverride().value_or(QString::fromLatin1(BuildSettings::PlatformBaseUrl));
}

QUrl MakerHomePageUrl()
{
    return QUrl(homePageOverride().value_or(QString::fromLatin1(BuildSettings::MakerHomePageUrl)));
}

QString MakerWebDomain()
{
    return domainOverride().value_or(QString::fromLatin1(BuildSettings::MakerWebDomain));
}

void SetBaseUrl(std::optional<QString> url)
{
    baseOverride() = std::move(url);
}

void SetMakerHomePageUrl(std::optional<QString> url)
{
    homePageOverride() = std::move(url);
}

void SetMakerWebDomain(std::optional<QString> domain)
{
    domainOverride() = std::move(domain);
}

QUrl LandingPageUrl()
{
    return platformUrl(QStringLiteral("/App/Platforma/public/auth/solvarenko-landing-page"));
}

QUrl HelpLandingPageUrl(const QString &languageParameter)
{
    return platformUrl(QStringLiteral("/App/Platforma/public/auth/solvarenko-help-landing-page?")
                       + languageParameter);
}

QUrl RegistrationUrl()
{
    return platformUrl(QStringLiteral("/App/Platforma/public/auth/register"));
}

QUrl PasswordResetUrl()
{
    return platformUrl(QStringLiteral("/App/Platforma/public/auth/forgot-password"));
}

QUrl MapUrl(const QString &latitude, const QString &longitude, int zoom)
{
    // Latitude and longitude are percent-encoded as UTF-8. For example, "52.1" stays as it is, and
    // "52,1" becomes "52%2c1".
    return platformUrl(QStringLiteral("/App/Platforma/public/map/show/lat/")
                       + UrlEncode(latitude.toUtf8()) + QStringLiteral("/lon/")
                       + UrlEncode(longitude.toUtf8()) + QStringLiteral("/zoom/")
                       + QString::number(zoom));
}

QString UrlEncode(QByteArrayView bytes)
{
    // Lower-case digits: for example, "@" (byte 0x40) becomes "%40", and a space becomes "%20".
    static constexpr char Hex[] = "0123456789abcdef";
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const bool unreserved = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z')
                                || (b >= 'a' && b <= 'z') || b == '-' || b == '.' || b == '_'
                                || b == '~';
        if (unreserved) {
            out.append(QLatin1Char(ch));
        } else {
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(Hex[b >> 4]));
            out.append(QLatin1Char(Hex[b & 0x0F]));
        }
    }
    return out;
}

LoginRequestResult BuildLoginRequest(const QString &login, const QString &password)
{
    LoginRequestResult result;
    // Emptiness is checked before encodability, so an empty login with an unencodable password
    // reports Missing.
    if (login.isEmpty() || password.isEmpty()) {
        result.problem = LoginProblem::Missing;
        return result;
    }
    const std::optional<QByteArray> loginBytes = cp1250Bytes(login);
    const std::optional<QByteArray> passwordBytes = cp1250Bytes(password);
    if (!loginBytes || !passwordBytes) {
        result.problem = LoginProblem::Unencodable;
        return result;
    }
    // Only the URL is set. The body stays empty, and the content type keeps the struct's default.
    result.request.url =
        platformUrl(LoginPathPrefix + UrlEncode(*loginBytes) + QStringLiteral("/password/")
                    + UrlEncode(*passwordBytes) + QStringLiteral("/solvarenko/true"));
    return result;
}

bool IsLoginAddress(const QUrl &url)
{
    // Normalising the path lets "/App/Platforma/x/../public/auth/test/username/a" count as a login
    // address.
    return IsPlatformAddress(url)
           && url.adjusted(QUrl::NormalizePathSegments)
                  .path(QUrl::FullyEncoded)
                  .startsWith(LoginPathPrefix);
}

QUrl PlatformAddressToOpen(const QUrl &current)
{
    // An empty address, a blank frame or a login address all give the landing page. Anything else,
    // platform or not, is returned unchanged.
    if (current.isEmpty() || IsBlankPage(current) || IsLoginAddress(current))
        return LandingPageUrl();
    return current;
}

bool IsBlankPage(const QUrl &url)
{
    return url.scheme() == QLatin1String("about") && url.path() == QLatin1String("blank");
}

bool IsPlatformAddress(const QUrl &url)
{
    // The base is parsed on each call, so a test's SetBaseUrl takes effect at once.
    const QUrl base(BaseUrl(), QUrl::StrictMode);
    if (!url.isValid() || !base.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != base.scheme().toLower())
        return false;
    // The scheme must already equal the base's. Plain http therefore passes only when the base
    // itself is http on a loopback host.
    if (scheme != QLatin1String("https")
        && !(scheme == QLatin1String("http") && isLoopbackHost(base.host())))
        return false;
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (url.host().compare(base.host(), Qt::CaseInsensitive) != 0
        || url.port(defaultPort) != base.port(defaultPort) || !url.userInfo().isEmpty())
        return false;
    // Normalising first means "/App/Platforma/../x" becomes "/App/x" and is refused.
    const QString path = url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded);
    return path.startsWith(PlatformPathPrefix);
}

HelpNavigation HelpNavigationFor(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return HelpNavigation::Refuse;
    // The tests below look for substrings of the whole encoded address, not of the host alone.
    const QString address = url.toString(QUrl::FullyEncoded);
    const QString domain = MakerWebDomain();
    if (address.contains(domain + QStringLiteral("/ftp/")))
        return HelpNavigation::OfferDownload;
    // The landing page is offered only when the address lacks the maker's "/Help" part. A help
    // page that mentions the landing page is allowed.
    if (!address.contains(domain + QStringLiteral("/Help"))
        && address.contains(QStringLiteral("solvarenko-landing-page")))
        return HelpNavigation::OfferHomePage;
    return HelpNavigation::Allow;
}

} // namespace PlatformWeb
