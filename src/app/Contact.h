#pragma once

namespace gw::contact {

// The maker's addresses, used by "访问主页" and "技术支持".
inline constexpr char16_t HomePage[] = u"https://www.glidewarden.example/";
inline constexpr char16_t SupportMail[] = u"support@glidewarden.example";
inline constexpr char16_t SupportPhone[] = u"099-99990000";

} // namespace gw::contact
