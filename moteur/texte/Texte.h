// Primitives de texte sur des octets : les scripts sont lus tels quels, sans décodage.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvelle {

// Tout octet de code 32 ou moins sépare les mots et se rogne (espace, tabulation, CR…).
constexpr bool EstBlanc(char c) { return static_cast<unsigned char>(c) <= 32; }

constexpr bool EstChiffre(char c) { return c >= '0' && c <= '9'; }

// Seules les lettres ASCII changent : la longueur ne bouge jamais.
constexpr char Majuscule(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

constexpr bool EstCarIdentifiant(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || EstChiffre(c) || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 128;
}

std::string_view RognerGauche(std::string_view texte);
// Première position à partir de `pos` qui n'est pas un blanc, ou texte.size().
std::size_t SauterBlancs(std::string_view texte, std::size_t pos);
std::string_view RognerDroite(std::string_view texte);
std::string_view Rogner(std::string_view texte);

// Comparaison sans tenir compte de la casse ASCII ; `motMaj` est déjà en majuscules.
bool CommencePar(std::string_view texte, std::string_view motMaj);
bool EgalSansCasse(std::string_view a, std::string_view b);
bool FinitParSansCasse(std::string_view texte, std::string_view fin);

// Nombre d'occurrences du caractère unique `cherche` ; toute autre longueur donne 0.
std::size_t CompterCar(std::string_view texte, std::string_view cherche);

// Position de la première occurrence de `motMaj` (insensible à la casse ASCII), ou npos.
std::size_t ChercherSansCasse(std::string_view texte, std::string_view motMaj, std::size_t debut = 0);

// Position du premier mot `motMaj` (insensible à la casse, bordé de non-identifiants) à partir
// de `debut`, ou npos.
std::size_t ChercherMot(std::string_view texte, std::string_view motMaj, std::size_t debut = 0);

}  // namespace morvelle
