#include "moteur/sql/SuiviRoutine.h"

#include <initializer_list>

#include "moteur/texte/Texte.h"

namespace morvelle {

namespace {

bool EstUnDe(std::string_view mot, std::initializer_list<std::string_view> motsMaj) {
  for (const std::string_view m : motsMaj)
    if (EgalSansCasse(mot, m)) return true;
  return false;
}

}  // namespace

void SuiviRoutine::Commencer(Genre genre) {
  *this = SuiviRoutine{};
  genre_ = genre;
  evenements_ = genre == Genre::declencheur;
}

void SuiviRoutine::Ouvrir(bool declarations) {
  ++profondeur_;
  if (profondeur_ > 64) return;  // au-delà, les blocs se comptent sans leur genre
  const std::uint64_t bit = std::uint64_t{1} << (profondeur_ - 1);
  declarations_ = declarations ? declarations_ | bit : declarations_ & ~bit;
}

void SuiviRoutine::Fermer() {
  if (profondeur_ > 0) --profondeur_;
}

bool SuiviRoutine::Lire(const Jeton& j, std::string_view mot, bool terminateurOrdinaire) {
  if (j.type == TypeJeton::finTexte) return true;
  if (j.type == TypeJeton::terminateur && !terminateurOrdinaire) return true;
  if (apresEnd_) {
    // END IF, END LOOP… s'écrivent sur la ligne de END ; END suivi d'autre chose ferme un bloc.
    apresEnd_ = false;
    if (EstUnDe(mot, {"IF", "LOOP", "WHILE", "REPEAT", "FOR"})) return false;
    Fermer();
    if (EgalSansCasse(mot, "CASE")) return false;
  }
  if (j.type == TypeJeton::commentaire || j.type == TypeJeton::finLigne) return false;
  if (apresOuverture_) {
    // Le corps suit aussitôt (AS $$…$$, AS 'texte', AS BEGIN, x IS NULL) ou des déclarations.
    apresOuverture_ = false;
    if (j.type == TypeJeton::mot && !mot.empty() && mot[0] != '$' && !EstUnDe(mot, {"BEGIN", "NOT", "NULL"}))
      Ouvrir(true);
  }
  switch (j.type) {
    case TypeJeton::terminateur:
      sousProgrammeDeclare_ = false;
      return profondeur_ == 0 && parentheses_ <= 0;
    case TypeJeton::mot:
      LireMot(mot);
      return false;
    case TypeJeton::ponctuation:
      if (j.octet == '(')
        ++parentheses_;
      else if (j.octet == ')')
        --parentheses_;
      else if (j.octet == ';')
        sousProgrammeDeclare_ = false;
      break;
    default:
      break;
  }
  apresTable_ = false;
  return false;
}

void SuiviRoutine::LireMot(std::string_view mot) {
  const bool apresTable = apresTable_;
  apresTable_ = EgalSansCasse(mot, "TABLE");
  if (EgalSansCasse(mot, "BEGIN")) {
    // Le BEGIN d'une section de déclarations continue son bloc.
    if (EnDeclarations())
      declarations_ &= ~(std::uint64_t{1} << (profondeur_ - 1));
    else
      Ouvrir(false);
    return;
  }
  if (EgalSansCasse(mot, "CASE")) {
    Ouvrir(false);
    return;
  }
  if (EgalSansCasse(mot, "END")) {
    apresEnd_ = true;
    return;
  }
  if (profondeur_ == 0 && parentheses_ == 0) {
    // En tête : la signature, puis AS, IS ou DECLARE et les déclarations, ou le corps aussitôt.
    if (corpsVu_ || genre_ == Genre::sansDeclarations) return;
    if (evenements_) {
      // BEFORE INSERT OR UPDATE ON t FOR EACH ROW : ces mots ne sont pas le corps.
      evenements_ = !EgalSansCasse(mot, "EACH");
      if (!EgalSansCasse(mot, "AS") && !EgalSansCasse(mot, "DECLARE")) return;
    }
    if (EgalSansCasse(mot, "DECLARE")) {
      Ouvrir(true);
    } else if ((EgalSansCasse(mot, "AS") && !apresTable) ||
               (EgalSansCasse(mot, "IS") && genre_ == Genre::sousProgramme)) {
      apresOuverture_ = true;
    } else if (EstUnDe(mot,
                       {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE", "SET", "CALL", "DO", "VALUES", "MERGE"})) {
      corpsVu_ = true;
    }
    return;
  }
  if (!EnDeclarations()) return;
  // Un sous-programme déclaré dans un paquet ou un corps de type ouvre ses propres déclarations.
  if (EgalSansCasse(mot, "PROCEDURE") || EgalSansCasse(mot, "FUNCTION")) {
    sousProgrammeDeclare_ = true;
  } else if (sousProgrammeDeclare_ && (EgalSansCasse(mot, "IS") || EgalSansCasse(mot, "AS"))) {
    sousProgrammeDeclare_ = false;
    Ouvrir(true);
  }
}

}  // namespace morvelle
