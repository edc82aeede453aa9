// Un script et ce que la mise à jour doit en faire, écrits une seule fois : « {{avant|après}} »
// marque un texte que la mise à jour remplace, tout le reste doit sortir tel quel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvelle::test {

// « ⏎ » marque un saut de ligne tombé dans une chaîne : une donnée, qui ressort telle quelle (LF)
// au lieu de finir une ligne de sortie en CR LF.
inline constexpr std::string_view sautDansChaine = "\u23CE";

// Le texte est recomposé plutôt que modifié sur place : std::string::replace fait croire à
// GCC 12 à un chevauchement de copie (-Wrestrict).
inline std::string Remplacer(std::string_view texte, std::string_view cherche, std::string_view par) {
  std::string resultat;
  std::size_t p = 0;
  for (std::size_t q; (q = texte.find(cherche, p)) != std::string_view::npos; p = q + cherche.size()) {
    resultat.append(texte.substr(p, q - p));
    resultat.append(par);
  }
  resultat.append(texte.substr(p));
  return resultat;
}

// `cote` 0 : le texte d'entrée (« ⏎ » y devient LF) ; 1 : le texte attendu en sortie, « ⏎ »
// gardé pour SortieCrLf.
inline std::string Gabarit(std::string_view gabarit, int cote) {
  std::string texte;
  for (std::size_t p = 0; p < gabarit.size();) {
    std::size_t debut = gabarit.find("{{", p);
    if (debut == std::string_view::npos) {
      texte.append(gabarit.substr(p));
      break;
    }
    texte.append(gabarit.substr(p, debut - p));
    std::size_t barre = gabarit.find('|', debut);
    std::size_t fin = gabarit.find("}}", barre);
    texte.append(cote == 0 ? gabarit.substr(debut + 2, barre - debut - 2) : gabarit.substr(barre + 1, fin - barre - 1));
    p = fin + 2;
  }
  return cote == 0 ? Remplacer(texte, sautDansChaine, "\n") : texte;
}

inline std::string Entree(std::string_view gabarit) { return Gabarit(gabarit, 0); }
inline std::string Sortie(std::string_view gabarit) { return Gabarit(gabarit, 1); }

inline std::vector<std::string> Lignes(std::string_view texte);

// La sortie attendue octet pour octet : chaque ligne finie par CR LF, les « ⏎ » en LF.
// Un texte fini par une fin de ligne n'a pas de ligne vide après elle ; un CR LF du gabarit
// est une fin de ligne comme un LF.
inline std::string SortieCrLf(std::string_view gabarit) {
  std::string texte;
  std::vector<std::string> lignes = Lignes(Sortie(gabarit));
  if (lignes.size() > 1 && lignes.back().empty()) lignes.pop_back();
  for (std::string& l : lignes) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    texte += l + "\r\n";
  }
  return Remplacer(texte, sautDansChaine, "\n");
}

inline std::vector<std::string> Lignes(std::string_view texte) {
  std::vector<std::string> lignes;
  std::size_t p = 0;
  for (;;) {
    std::size_t fin = texte.find('\n', p);
    lignes.emplace_back(texte.substr(p, fin == std::string_view::npos ? std::string_view::npos : fin - p));
    if (fin == std::string_view::npos) return lignes;
    p = fin + 1;
  }
}

}  // namespace morvelle::test
