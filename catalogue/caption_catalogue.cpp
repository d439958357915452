#include "catalogue/caption_catalogue.h"

#include <stdexcept>

// Placeholder body; the loading and the converter follow.
CaptionCatalogue Captions;

const QByteArray& CaptionCatalogue::Bytes(int line) const {
    if (line < 0 || line >= m_lines.size()) {
        throw std::out_of_range("Caption line " + std::to_string(line) + " does not exist.");
    }
    return m_lines[line];
}
