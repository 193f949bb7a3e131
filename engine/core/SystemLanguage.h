/*
 * Names the system languages; Unknown comes first, so a value-initialized SystemLanguage is
 * Unknown.
 */
#pragma once

namespace Engine {

enum class SystemLanguage { Unknown, English, Korean, Japanese, Chinese, French, German, Spanish };

}  // namespace Engine
