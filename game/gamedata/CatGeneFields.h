#pragma once

#include <cstdint>
#include <tuple>

namespace Pawmark::GameData {

// The gene block a cat is drawn with: grade, fur, base texture and colour, both patterns with their
// colours, the eyes and the two accessories. Own cats, mail cats and the controller's gene value all
// carry it under these names. The personality is not part of it.
struct CatGeneFields {
    int32_t _grade = 0;
    int32_t _breed = 0;
    int32_t _baseTexture = 0;
    int32_t _baseColor = 0;
    int32_t _mainPatternTexture = 0;
    int32_t _mainPatternColor = 0;
    int32_t _subPatternTexture = 0;
    int32_t _subPatternColor = 0;
    int32_t _rightEyeTexture = 0;
    int32_t _leftEyeTexture = 0;
    int32_t _eyeColor = 0;  // no gene slot writes it
    int32_t _mainAccessary = 0;
    int32_t _subAccessary = 0;

    // Overwrites the gene block and nothing else of the record that carries it.
    void SetGeneFields(const CatGeneFields& genes) { *this = genes; }
    // Whether both gene blocks are alike. A named check rather than ==, so that two whole records
    // (own cats, mails) never compare equal by their genes alone.
    bool SameGeneFields(const CatGeneFields& other) const;

private:
    auto Tied() const {
        return std::tie(_grade, _breed, _baseTexture, _baseColor, _mainPatternTexture, _mainPatternColor,
                        _subPatternTexture, _subPatternColor, _rightEyeTexture, _leftEyeTexture, _eyeColor,
                        _mainAccessary, _subAccessary);
    }
};

inline bool CatGeneFields::SameGeneFields(const CatGeneFields& other) const {
    return Tied() == other.Tied();
}

}  // namespace Pawmark::GameData
