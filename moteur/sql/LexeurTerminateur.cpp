// Le terminateur d'instruction tel que les clients le définissent : « ; » par défaut, un autre
// après « DELIMITER x » (mysql) ou « SET TERM x ; » (isql de Firebird), et les lignes qui
// finissent toute instruction : « GO » seul (sqlcmd), « / » seul (SQL*Plus). Ces commandes ne
// sont pas du SQL : le serveur ne les voit jamais, seul le client les lit, ligne par ligne.
#include <cstring>

#include "moteur/sql/Lexeur.h"
#include "moteur/texte/RechercheOctets.h"
#include "moteur/texte/TamponSortie.h"
#include "moteur/texte/Texte.h"

namespace morvelle {

namespace {

// Au-delà, une ligne n'est pas une commande du client : elle se lit en jetons.
constexpr std::size_t longueurCommandeMax = 1024;

bool BlancDeLigne(char c) { return Lexeur::BlancHorsFinDeLigne(c); }

enum class Reponse : std::uint8_t { non, oui, suite };

// `octets` commence par `motMaj`, sans casse, suivi d'un blanc ou de la fin de la ligne ; `suite`
// quand les octets présents ne suffisent pas à le dire.
Reponse CommenceParMot(std::string_view octets, std::string_view motMaj, bool complet) {
  for (std::size_t i = 0; i < motMaj.size(); ++i) {
    if (i >= octets.size()) return complet ? Reponse::non : Reponse::suite;
    if (Majuscule(octets[i]) != motMaj[i]) return Reponse::non;
  }
  if (octets.size() == motMaj.size()) return complet ? Reponse::oui : Reponse::suite;
  return BlancDeLigne(octets[motMaj.size()]) || octets[motMaj.size()] == '\n' ? Reponse::oui : Reponse::non;
}

std::size_t SauterBlancsDeLigne(std::string_view ligne, std::size_t i) {
  while (i < ligne.size() && BlancDeLigne(ligne[i])) ++i;
  return i;
}

std::size_t FinArgument(std::string_view ligne, std::size_t i) {
  while (i < ligne.size() && !BlancDeLigne(ligne[i])) ++i;
  return i;
}

}  // namespace

bool Lexeur::LireTerminateur(Jeton& j) {
  if (teteDeLigne_) {
    if (LireCommande(j)) return true;
    teteDeLigne_ = false;
    veille_ = !terminateurOrdinaire_;
  }
  if (terminateurOrdinaire_ || Octet(pos_) != premierPropre_) return false;
  const std::uint64_t n = terminateur_.size();
  if (entree_.fin() - pos_ < n) {
    if (entree_.finTexte()) return false;
    j = Attente();
    return true;
  }
  if (n > 1 && Texte(pos_, pos_ + n) != terminateur_) return false;
  const std::uint64_t debut = pos_;
  pos_ += n;
  j = Emettre(TypeJeton::terminateur, debut, pos_, premierPropre_);
  j.ligne = numLigne_;
  return true;
}

bool Lexeur::LireCommande(Jeton& j) {
  const char* const p = entree_.Adresse(pos_);
  const char* const fin = entree_.Adresse(entree_.fin());
  const char c = Majuscule(*p);
  std::string_view mot;
  if (c == 'G')
    mot = "GO";
  else if (c == '/')
    mot = "/";
  else if (lecteur_ != nullptr && !lecteur_->entreInstructions())
    return false;
  else if (c == 'D')
    mot = "DELIMITER";
  else if (c == 'S')
    mot = "SET";
  else
    return false;
  switch (CommenceParMot({p, static_cast<std::size_t>(fin - p)}, mot, entree_.finTexte())) {
    case Reponse::non:
      return false;
    case Reponse::suite:
      j = Attente();
      return true;
    case Reponse::oui:
      break;
  }
  // La commande est la ligne entière : elle doit être en mémoire jusqu'à son LF.
  const char* const limite = fin - p > static_cast<std::ptrdiff_t>(longueurCommandeMax) ? p + longueurCommandeMax : fin;
  const char* const lf = ProchainLF(p, limite);
  if (lf == limite && !(limite == fin && entree_.finTexte())) {
    if (limite < fin) return false;  // trop longue
    j = Attente();
    return true;
  }
  const std::string_view ligne(p, static_cast<std::size_t>(lf - p));
  std::size_t i = SauterBlancsDeLigne(ligne, mot.size());
  std::string_view nouveau;
  if (c == 'G') {
    // « GO » peut être suivi d'un nombre de répétitions, et d'un commentaire.
    while (i < ligne.size() && EstChiffre(ligne[i])) ++i;
    i = SauterBlancsDeLigne(ligne, i);
    if (i < ligne.size() && !ligne.substr(i).starts_with("--")) return false;
  } else if (c == '/') {
    if (i < ligne.size()) return false;
  } else {
    if (c == 'S') {
      // SET TERM nouveau ancien : la commande finit par le terminateur qu'elle remplace.
      if (CommenceParMot(ligne.substr(i), "TERM", true) != Reponse::oui) return false;
      i = SauterBlancsDeLigne(ligne, i + 4);
    }
    nouveau = ligne.substr(i, FinArgument(ligne, i) - i);
    if (c == 'S' && nouveau.size() > terminateur_.size() && nouveau.ends_with(terminateur_))
      nouveau.remove_suffix(terminateur_.size());
    if (nouveau.empty()) return false;
  }
  const std::uint64_t debut = pos_;
  for (const char* x = p; x < lf; ++x)
    if (*x == '\r') EcarterCR(debut + static_cast<std::uint64_t>(x - p));
  pos_ += ligne.size();
  j = Emettre(TypeJeton::commande, debut, pos_);
  j.ligne = numLigne_;
  if (!nouveau.empty()) FixerTerminateur(nouveau);
  teteDeLigne_ = false;
  veille_ = !terminateurOrdinaire_;
  return true;
}

void Lexeur::FixerTerminateur(std::string_view terminateur) {
  terminateur_.assign(terminateur);
  terminateurOrdinaire_ = terminateur_ == ";";
  premierPropre_ = terminateurOrdinaire_ ? 0 : terminateur_[0];
  pointVirgule_ = terminateurOrdinaire_ ? ';' : 0;
  terminateurDansMot_ = OctetDeMot(terminateur_[0]);
}

const char* Lexeur::FinAvantTerminateur(const char* p, const char* q, bool& aVoir) const {
  const char* const fin = Adresse(entree_.fin());
  const std::size_t n = terminateur_.size();
  for (const char* x = p; x < q; ++x) {
    if (*x != terminateur_[0]) continue;
    const auto reste = static_cast<std::size_t>(fin - x);
    if (reste < n) {
      // Le terminateur peut finir dans la suite du texte.
      if (entree_.finTexte() || std::memcmp(x, terminateur_.data(), reste) != 0) continue;
      aVoir = true;
      return x;
    }
    if (std::memcmp(x, terminateur_.data(), n) == 0) return x;
  }
  return q;
}

const char* Lexeur::ApresBlancsDeTete(const char* p, const char* fin) const {
  while (p < fin && *p != '\r' && BlancHorsFinDeLigne(*p)) ++p;
  // Ce qui commence comme GO ou « / » se lit en jetons : LireCommande seul dit si c'en est un.
  if (p >= fin || debutsDeCommande[static_cast<unsigned char>(*p)] == 1) return nullptr;
  return p;
}

}  // namespace morvelle
