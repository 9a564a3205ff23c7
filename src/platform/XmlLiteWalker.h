#pragma once

// The system's XmlLite parser behind the plain XmlWalker. Document type declarations are refused (so no
// entity is ever expanded from one), and elements may nest at most kXmlMaxDepth deep.

#include <string_view>

#include "platform/XmlEvents.h"

namespace veltra::platform {

inline constexpr unsigned kXmlMaxDepth = 256;

bool WalkXml(std::string_view bytes, XmlHandler& handler);

}  // namespace veltra::platform
