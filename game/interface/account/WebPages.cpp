/*
 * Holds one site address for the whole process and joins page paths to it.
 */
#include "game/interface/account/WebPages.h"

namespace Pawmark::Interface {

namespace {
// A function-local static is built on first use, so even calls during static initialisation find
// it ready.
std::string& SiteStorage() {
    static std::string site = "https://pawmark.example";
    return site;
}
}  // namespace

// Trailing slashes go because the page paths start with one: a site ending in "//" loses both.
void WebPages::SetSite(std::string site) {
    while (!site.empty() && site.back() == '/') site.pop_back();
    SiteStorage() = std::move(site);
}

const std::string& WebPages::Site() {
    return SiteStorage();
}

std::string WebPages::PageUrl(std::string_view path) {
    return SiteStorage() + std::string(path);
}

}  // namespace Pawmark::Interface
