/*
 * Recognises, token by token, an SQL value that wraps a single date string, and keeps the token of
 * that string. `etape_` says what may come next and `cadre_` which call is open, so the same
 * string and type steps serve CAST, CONVERT, TO_DATE and the bare forms. Suivante picks the next
 * step and hands over to ApresChaine after a string and to ApresType at the end of a type. One
 * unexpected token leads to `echec`, which holds until Commencer starts another value.
 */
#include "moteur/sql/EnveloppeDate.h"

#include "moteur/texte/Texte.h"

namespace morvelle {

namespace {

bool EstPonctuation(const Jeton& j, char c) { return j.type == TypeJeton::ponctuation && j.octet == c; }

bool EstNom(const Jeton& j) {
  return j.type == TypeJeton::mot || j.type == TypeJeton::cite || j.type == TypeJeton::crochet;
}

// Styles de CONVERT de SQL Server dont la date s'écrit avec l'année sur quatre chiffres : ils
// disent l'ordre des parties. Les autres (mois en tête, année sur deux chiffres, noms de mois,
// sans séparateurs) ne se lisent pas par l'ordre des réglages sans risque de méprise.
EnveloppeDate::Ordre OrdreDuStyle(std::string_view style) {
  static constexpr std::string_view anEnTete[] = {"20", "21", "23", "102", "111", "120", "121", "126", "127"};
  static constexpr std::string_view jourEnTete[] = {"103", "104", "105"};
  for (std::string_view s : anEnTete)
    if (style == s) return EnveloppeDate::Ordre::amj;
  for (std::string_view s : jourEnTete)
    if (style == s) return EnveloppeDate::Ordre::jma;
  // `reglages` means refusal here: Suivante turns it into `echec`, so a CONVERT with style 101 is
  // not taken as an envelope.
  return EnveloppeDate::Ordre::reglages;
}

}  // namespace

// Stores the string and picks the next step from the open call: CAST then wants AS, CONVERT a
// comma or its parenthesis, TO_DATE a comma. The second string of TO_DATE goes to `modele_` and
// leaves `date_` alone.
EnveloppeDate::Etape EnveloppeDate::ApresChaine(const Jeton& j) {
  if (!j.ferme) return Etape::echec;
  switch (cadre_) {
    case Cadre::haut:
      date_ = j;
      return Etape::complet;
    case Cadre::cast:
      date_ = j;
      return Etape::castAs;
    case Cadre::convert:
      date_ = j;
      return Etape::convertApres;
    case Cadre::toDate:
      date_ = j;
      return Etape::toDateVirgule;
    case Cadre::toDateModele:
      modele_ = j;
      return Etape::toDateFerme;
  }
  return Etape::echec;
}

// Un jeton qui n'est plus du type : la fin de l'appel qui l'entoure, ou un autre « :: ».
EnveloppeDate::Etape EnveloppeDate::ApresType(const Jeton& j) {
  switch (cadre_) {
    case Cadre::haut:
      return EstPonctuation(j, ':') ? Etape::deuxPoints : Etape::echec;
    case Cadre::cast:
      if (!EstPonctuation(j, ')')) return Etape::echec;
      // Back to the outer level, so a « :: » may follow the call and Reconnue can accept a type
      // that ends the value.
      cadre_ = Cadre::haut;
      return Etape::complet;
    case Cadre::convert:
      // CONVERT names its type before the string, so the comma leads to the string.
      return EstPonctuation(j, ',') ? Etape::chaine : Etape::echec;
    default:
      return Etape::echec;
  }
}

// Returns the next step, which Ajouter stores. CAST('2024-01-31' AS date) goes through castOuvre,
// chaine, castAs, type, typeNom and complet.
EnveloppeDate::Etape EnveloppeDate::Suivante(const Jeton& j, std::string_view texte) {
  const bool mot = j.type == TypeJeton::mot;
  switch (etape_) {
    case Etape::debut:
      // Le plus souvent une chaîne, NULL ou un nombre : la première lettre suffit à l'écarter.
      if (mot && !texte.empty()) {
        // Set before the word is known, without harm: a word that fits nothing ends in `echec`,
        // which Reconnue refuses.
        enveloppe_ = true;
        switch (Majuscule(texte[0])) {
          case 'C':
            if (EgalSansCasse(texte, "CAST")) return Etape::castOuvre;
            if (EgalSansCasse(texte, "CONVERT")) return Etape::convertOuvre;
            return Etape::echec;
          case 'T':
            if (EgalSansCasse(texte, "TO_DATE") || EgalSansCasse(texte, "TO_TIMESTAMP")) {
              // The model is mandatory: after the first string only a comma is accepted, so
              // TO_DATE('…') alone fails.
              avecModele_ = true;
              return Etape::toDateOuvre;
            }
            return EgalSansCasse(texte, "TIMESTAMP") ? Etape::chaine : Etape::echec;
          case 'D':
            return EgalSansCasse(texte, "DATE") ? Etape::chaine : Etape::echec;
          case 'N':
          case 'E':
          case '_':
            break;
          default:
            return Etape::echec;
        }
      }
      // A plain string comes through here with `enveloppe_` still false: it reaches `complet`, yet
      // Reconnue says no unless a « :: » follows.
      [[fallthrough]];
    case Etape::chaine:
      if (j.type == TypeJeton::chaine) return ApresChaine(j);
      if (!mot) return Etape::echec;
      enveloppe_ = true;
      // N'…' (SQL Server), E'…' (PostgreSQL) : la lettre collée à la chaîne.
      if (texte.size() == 1 && (Majuscule(texte[0]) == 'N' || Majuscule(texte[0]) == 'E')) return Etape::chaineCollee;
      // _utf8mb4'…' (MySQL) : le jeu de caractères de la chaîne.
      if (texte.size() > 1 && texte[0] == '_') return Etape::chaineApresJeu;
      return Etape::echec;
    case Etape::chaineCollee:
      // N '…' with a blank between the two is refused.
      return j.type == TypeJeton::chaine && j.colle ? ApresChaine(j) : Etape::echec;
    case Etape::chaineApresJeu:
      return j.type == TypeJeton::chaine ? ApresChaine(j) : Etape::echec;
    case Etape::complet:
      return EstPonctuation(j, ':') ? Etape::deuxPoints : Etape::echec;
    case Etape::deuxPoints:
      // The lexer gives « :: » as two tokens; the second must touch the first.
      if (!EstPonctuation(j, ':') || !j.colle) return Etape::echec;
      enveloppe_ = true;
      return Etape::type;
    case Etape::type:
    case Etape::typePoint:
      return EstNom(j) ? Etape::typeNom : Etape::echec;
    case Etape::typeNom:
    case Etape::typeApresParametres:
      // timestamp without time zone, pg_catalog.date, datetime2(7), "date"
      if (EstNom(j)) return Etape::typeNom;
      if (EstPonctuation(j, '.')) return Etape::typePoint;
      // Parameters are accepted only right after a name; a second parenthesis straight after them
      // goes to ApresType, which refuses it.
      if (EstPonctuation(j, '(') && etape_ == Etape::typeNom) return Etape::typeParametre;
      return ApresType(j);
    case Etape::typeParametre:
      // Numbers arrive as words, since the lexer puts digits in `mot`.
      return mot ? Etape::typeParametreApres : Etape::echec;
    case Etape::typeParametreApres:
      if (EstPonctuation(j, ',')) return Etape::typeParametre;
      return EstPonctuation(j, ')') ? Etape::typeApresParametres : Etape::echec;
    case Etape::castOuvre:
      if (!EstPonctuation(j, '(')) return Etape::echec;
      cadre_ = Cadre::cast;
      return Etape::chaine;
    case Etape::castAs:
      return mot && EgalSansCasse(texte, "AS") ? Etape::type : Etape::echec;
    case Etape::convertOuvre:
      if (!EstPonctuation(j, '(')) return Etape::echec;
      // CONVERT(date, '31/01/2024', 103) reads the type, then the string, then the style, which
      // sets the order to `jma` before the closing parenthesis.
      cadre_ = Cadre::convert;
      return Etape::type;
    case Etape::convertApres:
      if (EstPonctuation(j, ',')) return Etape::convertStyle;
      if (!EstPonctuation(j, ')')) return Etape::echec;
      cadre_ = Cadre::haut;
      return Etape::complet;
    case Etape::convertStyle:
      if (!mot) return Etape::echec;
      ordre_ = OrdreDuStyle(texte);
      return ordre_ == Ordre::reglages ? Etape::echec : Etape::convertFerme;
    case Etape::convertFerme:
      if (!EstPonctuation(j, ')')) return Etape::echec;
      cadre_ = Cadre::haut;
      return Etape::complet;
    case Etape::toDateOuvre:
      if (!EstPonctuation(j, '(')) return Etape::echec;
      cadre_ = Cadre::toDate;
      return Etape::chaine;
    case Etape::toDateVirgule:
      if (!EstPonctuation(j, ',')) return Etape::echec;
      // The frame changes before the second string is read; otherwise ApresChaine would store the
      // model over the date.
      cadre_ = Cadre::toDateModele;
      return Etape::chaine;
    case Etape::toDateFerme:
      if (!EstPonctuation(j, ')')) return Etape::echec;
      cadre_ = Cadre::haut;
      return Etape::complet;
    case Etape::echec:
      break;
  }
  return Etape::echec;
}

}  // namespace morvelle
