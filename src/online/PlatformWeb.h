#pragma once
// The web platform's addresses and the rules of the two browser windows.
//
// The platform's base address, the maker's home page and the maker's web
// domain are build settings; tests put their own in place of each. Every
// platform address is built here, from the base and one of the platform's
// paths. Nothing here shows or asks anything: the browser windows ask.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>
#include <optional>

namespace PlatformWeb {

// PlatformBaseUrl: scheme and host (and port), no trailing slash.
QString BaseUrl();
// MakerHomePageUrl: offered in the default browser when a window refuses an address.
QUrl MakerHomePageUrl();
// MakerWebDomain: the maker's domain name alone.
QString MakerWebDomain();

// ---- Replacements for tests (an empty optional puts the build's value back) ----
void SetBaseUrl(std::optional<QString> url);
void SetMakerHomePageUrl(std::optional<QString> url);
void SetMakerWebDomain(std::optional<QString> domain);

// ---- The platform's pages ----
// The public landing page.
QUrl LandingPageUrl();
// The help landing page; `languageParameter` is "lang=PL" or "lang=EN".
QUrl HelpLandingPageUrl(const QString &languageParameter);
QUrl RegistrationUrl();
QUrl PasswordResetUrl();
// The map page at a position (texts as the weld gives them) and a zoom level.
QUrl MapUrl(const QString &latitude, const QString &longitude, int zoom);

// Percent-encoding of bytes: the unreserved characters of RFC 3986 ("0"-"9",
// "A"-"Z", "a"-"z", "-", ".", "_", "~") stay, every other byte becomes "%"
// and two lower-case hexadecimal digits.
QString UrlEncode(QByteArrayView bytes);

// The login request the platform answers: a POST of an empty, form-encoded
// body to an address that carries the login and the password.
struct LoginRequest {
    QUrl url;
    QByteArray body; // empty
    QByteArray contentType = "application/x-www-form-urlencoded";
};
enum class LoginProblem {
    None,
    Missing,     // the login or the password is empty
    Unencodable, // a character the settings file's code page (Windows-1250) lacks
};
struct LoginRequestResult {
    LoginProblem problem = LoginProblem::None;
    LoginRequest request; // only when problem is None
};
// Login and password go into the address as their Windows-1250 bytes, each
// encoded with UrlEncode. A text with a character that code page lacks is
// refused rather than sent with "?" in its place.
LoginRequestResult BuildLoginRequest(const QString &login, const QString &password);
// Whether an address is a login address (it carries credentials).
bool IsLoginAddress(const QUrl &url);
// What "open in the default browser" opens for the platform browser's
// current address: the landing page when there is none, or when it is a
// login address (its credentials never leave the platform browser).
QUrl PlatformAddressToOpen(const QUrl &current);

// ---- Navigation rules ----
// Addresses that load without any rule: "about:blank" (an empty frame).
bool IsBlankPage(const QUrl &url);
// The platform browser's rule: true for the platform's pages only. The
// address must have the scheme, host and port of BaseUrl() (https; plain
// http only when that host is the loopback host) and a path, once its "." and
// ".." segments are resolved, starting with "/App/Platforma/".
bool IsPlatformAddress(const QUrl &url);

enum class HelpNavigation {
    Allow,         // the help pages and any other site
    Refuse,        // neither http nor https: nothing loads, nothing is asked
    OfferDownload, // a download from the maker's "/ftp/" folder
    OfferHomePage, // the platform's landing page, outside the maker's help pages
};
// The help browser's rule for an address (the internet check comes before it).
HelpNavigation HelpNavigationFor(const QUrl &url);

} // namespace PlatformWeb
