// Une instruction assemblée à la main, une marque par ligne, pour les tests qui partent du texte.
#pragma once

#include <string>
#include <vector>

#include "analyse/LectureInstruction.h"

namespace morvelle::test {

inline Instruction Assembler(const std::vector<std::string>& lignes) {
  Instruction instruction;
  for (const std::string& l : lignes) {
    instruction.instr += l;
    instruction.finLigne.push_back(instruction.instr.size());
  }
  return instruction;
}

}  // namespace morvelle::test
