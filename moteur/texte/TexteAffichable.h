// Ce qui, venu d'un script, va vers un terminal ou une liste : du texte seulement. Un octet de
// contrôle s'y écrit \xHH (un saut de ligne \n, un CR \r) : les contrôles C0 et DEL, les
// contrôles C1 écrits en UTF-8 (U+0080 à U+009F), et hors UTF-8 les octets 0x80 à 0x9F, que
// les terminaux 8 bits lisent comme C1 ; aucune séquence d'échappement du script n'atteint le
// terminal. L'UTF-8 valide reste tel quel, et un autre octet hors UTF-8 (une lettre Latin-1)
// aussi : la fenêtre le montre en Latin-1, un terminal UTF-8 comme un caractère inconnu.
#pragma once

#include <string>
#include <string_view>

namespace morvelle {

std::string TexteAffichable(std::string_view octets);

}  // namespace morvelle
