/*
 * Holds the table that ties each sound resource path to the function that synthesises it. Building
 * or reading the table renders no audio; a clip is made only when its recipe's make function is
 * called, and each call renders it afresh. The flag marks the two looping music entries, which
 * come first.
 */
#include "tools/soundgen/ClipCatalogue.h"

#include "tools/soundgen/CatClips.h"
#include "tools/soundgen/EffectClips.h"
#include "tools/soundgen/MusicClips.h"

namespace SoundGen {

const std::vector<ClipRecipe>& ClipCatalogue::All() {
    // Being constexpr lets the lambdas below use sr without capturing it.
    constexpr int sr = kSampleRate;
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for callers.
    static const std::vector<ClipRecipe> clips = {
        {"Sound/bg_01", true, [] { return MusicClips::Bg01(sr); }},
        {"Sound/bg_02", true, [] { return MusicClips::Bg02(sr); }},
        {"Sound/ef_0503", false, [] { return EffectClips::Eating(sr); }},
        {"Sound/ef_0601", false, [] { return EffectClips::GiftBox(sr); }},
        {"Sound/ef_0702", false, [] { return EffectClips::Fanfare(sr); }},
        {"Sound/ef_0801", false, [] { return EffectClips::CoinChime(sr); }},
        {"Sound/ef_0902", false, [] { return EffectClips::ButtonTick(sr); }},
        {"Sound/ef_0903", false, [] { return EffectClips::Error(sr); }},
        {"Sound/ef_1103", false, [] { return EffectClips::HeartSparkle(sr); }},
        {"Sound/Cat/ef_0101", false, [] { return CatClips::Meow(sr); }},
        {"Sound/Cat/ef_0102", false, [] { return CatClips::KittenMew(sr); }},
        {"Sound/Cat/ef_0103", false, [] { return CatClips::Yowl(sr); }},
        {"Sound/Cat/ef_0104", false, [] { return CatClips::Question(sr); }},
        {"Sound/Cat/ef_0201", false, [] { return CatClips::Purr(sr); }},
        {"Sound/Cat/ef_0203", false, [] { return CatClips::Trill(sr); }},
        {"Sound/Cat/ef_0204", false, [] { return CatClips::Hiss(sr); }},
        {"Sound/Cat/ef_0205", false, [] { return CatClips::DoubleMew(sr); }},
        {"Sound/Cat/ef_0301", false, [] { return CatClips::Demand(sr); }},
        {"Sound/Cat/ef_0302", false, [] { return CatClips::Chatter(sr); }},
    };
    return clips;
}

}  // namespace SoundGen
