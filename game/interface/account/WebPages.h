#pragma once

#include <string>
#include <string_view>

namespace Pawmark::Interface {

// The game's web site (a client setting) and the addresses of its pages that the screens open.
class WebPages {
public:
    static void SetSite(std::string site);
    static const std::string& Site();
    // The site followed by the page's path, with one slash between them.
    static std::string PageUrl(std::string_view path);

    static constexpr std::string_view kTermsOfServicePath = "/terms-of-service";
    static constexpr std::string_view kPrivacyPolicyPath = "/privacy-policy";
};

}  // namespace Pawmark::Interface
