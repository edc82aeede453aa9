// Ce qui, venu d'un script, va vers un terminal ou une liste : du texte seulement. Un octet de
// contrôle s'y écrit \xHH (un saut de ligne \n, un CR \r), comme un octet qui n'est pas de
// l'UTF-8 valide et les contrôles C1 (U+0080 à U+009F) : aucune séquence d'échappement du
// script n'atteint le terminal. L'UTF-8 valide reste tel quel.
#pragma once

#include <string>
#include <string_view>

namespace morvelle {

std::string TexteAffichable(std::string_view octets);

}  // namespace morvelle
