// Dialogue de choix de fichier tel que la fenêtre s'en sert : un titre posé avant chaque
// usage, un nom et un filtre gardés d'un usage à l'autre. Les tests en donnent une doublure.
#pragma once

#include <QString>

namespace morvelle {

class DialogueFichier {
 public:
  virtual ~DialogueFichier() = default;

  virtual void FixerTitre(const QString& titre) = 0;
  // Montre le dialogue, modal ; vrai quand un nom a été accepté. Un abandon ne change ni le
  // nom ni le filtre gardés.
  virtual bool Executer() = 0;
  // Dernier nom accepté, chemin complet ; vide avant la première acceptation.
  virtual QString nomFichier() const = 0;
  // Un script déposé sur la fenêtre compte comme un nom accepté.
  virtual void FixerNomFichier(const QString& nom) = 0;
  // Dossier où le dialogue s'ouvre tant qu'aucun nom n'a été accepté.
  virtual void FixerDossier(const QString& dossier) = 0;
  // Libellé du filtre choisi à la dernière acceptation (le premier avant).
  virtual QString filtre() const = 0;
  // Vrai : le dialogue choisit un dossier (la sortie d'un dossier d'export) au lieu d'un fichier.
  virtual void ChoisirDossier(bool dossier) = 0;
};

}  // namespace morvelle
