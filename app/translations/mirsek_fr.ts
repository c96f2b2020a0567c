<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Accessibility</name>
    <message>
        <source>Search criteria</source>
        <translation>Critères de recherche</translation>
    </message>
    <message>
        <source>The file mask: * any run of characters, ? one character, letters in any case</source>
        <translation>Le masque de fichier&#xa0;: * une suite quelconque de caractères,&#xa0;? un caractère, lettres sans tenir compte de la casse</translation>
    </message>
    <message>
        <source>The folder to search</source>
        <translation>Le dossier à parcourir</translation>
    </message>
    <message>
        <source>Search the folders below the folder as well</source>
        <translation>Parcourir aussi les sous-dossiers du dossier</translation>
    </message>
    <message>
        <source>Words to find inside the files; words in double quotes count as one</source>
        <translation>Mots à chercher dans les fichiers&#xa0;; des mots entre guillemets droits comptent pour un seul</translation>
    </message>
    <message>
        <source>Find the words only as whole words</source>
        <translation>Ne trouver les mots qu&apos;en tant que mots entiers</translation>
    </message>
    <message>
        <source>Letter case must match the words</source>
        <translation>La casse des lettres doit correspondre aux mots</translation>
    </message>
    <message>
        <source>A file matches when any of the words occurs</source>
        <translation>Un fichier correspond quand l&apos;un des mots y figure</translation>
    </message>
    <message>
        <source>A file matches when all of the words occur</source>
        <translation>Un fichier correspond quand tous les mots y figurent</translation>
    </message>
    <message>
        <source>A file matches when the whole text occurs as one phrase</source>
        <translation>Un fichier correspond quand le texte entier y figure comme une seule expression</translation>
    </message>
    <message>
        <source>File conditions</source>
        <translation>Conditions sur les fichiers</translation>
    </message>
    <message>
        <source>One condition a row: the date or size, how it compares, and the value</source>
        <translation>Une condition par ligne&#xa0;: la date ou la taille, la comparaison et la valeur</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Condition</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Comparaison</translation>
    </message>
    <message>
        <source>Size in KB</source>
        <translation>Taille en Ko</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Conditions</translation>
    </message>
    <message>
        <source>Combination of the conditions</source>
        <translation>Combinaison des conditions</translation>
    </message>
    <message>
        <source>Whether a file must meet any condition or all of them</source>
        <translation>Si un fichier doit remplir une des conditions ou toutes</translation>
    </message>
    <message>
        <source>Add a row for a condition</source>
        <translation>Ajouter une ligne pour une condition</translation>
    </message>
    <message>
        <source>Remove the current row</source>
        <translation>Retirer la ligne actuelle</translation>
    </message>
    <message>
        <source>Remove every condition</source>
        <translation>Retirer toutes les conditions</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Résultats de la recherche</translation>
    </message>
    <message>
        <source>The files found with their folder, size and dates; Enter opens the selected file, the Menu key shows its menu</source>
        <translation>Les fichiers trouvés avec leur dossier, leur taille et leurs dates&#xa0;; Entrée ouvre le fichier sélectionné, la touche Menu affiche son menu</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Search animation</source>
        <translation>Animation de recherche</translation>
    </message>
    <message>
        <source>Moves while a search runs</source>
        <translation>Bouge pendant qu&apos;une recherche est en cours</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Entries examined</source>
        <translation>Entrées examinées</translation>
    </message>
    <message>
        <source>Files found</source>
        <translation>Fichiers trouvés</translation>
    </message>
    <message>
        <source>Megabytes found</source>
        <translation>Mégaoctets trouvés</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Preview of the hits</source>
        <translation>Aperçu des occurrences</translation>
    </message>
    <message>
        <source>The lines of the selected file that hold the words</source>
        <translation>Les lignes du fichier sélectionné qui contiennent les mots</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>(Empty)</source>
        <translation>(Vide)</translation>
    </message>
</context>
<context>
    <name>mirsek::ErrorBox</name>
    <message>
        <source>The folder %1 does not exist</source>
        <translation>Le dossier %1 n&apos;existe pas</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>Impossible de lire le dossier %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>Cannot find the working folder for %1</source>
        <translation>Impossible de trouver le dossier de travail pour %1</translation>
    </message>
    <message>
        <source>Length of text to be found must be 255 characters or less</source>
        <translation>Le texte à chercher ne doit pas dépasser 255 caractères</translation>
    </message>
    <message>
        <source>A folder to skip is given by its name, without &quot;/&quot;: %1</source>
        <translation>Un dossier à ignorer s&apos;indique par son nom, sans «&#xa0;/&#xa0;»&#xa0;: %1</translation>
    </message>
    <message>
        <source>The regular expression is not valid: %1 (at position %2)</source>
        <translation>L&apos;expression régulière n&apos;est pas valide&#xa0;: %1 (à la position %2)</translation>
    </message>
    <message>
        <source>The words cannot be prepared: %1</source>
        <translation>Les mots ne peuvent pas être préparés&#xa0;: %1</translation>
    </message>
    <message>
        <source>No program was given.</source>
        <translation>Aucun programme n&apos;a été indiqué.</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; was not found.</source>
        <translation>Le programme «&#xa0;%1&#xa0;» est introuvable.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started in %2: %3</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;a pas pu être lancé dans %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started: %2</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;a pas pu être lancé&#xa0;: %2</translation>
    </message>
    <message>
        <source>The application &quot;%1&quot; is not installed.</source>
        <translation>L&apos;application «&#xa0;%1&#xa0;» n&apos;est pas installée.</translation>
    </message>
    <message>
        <source>The desktop entry of &quot;%1&quot; has an Exec line that cannot be read.</source>
        <translation>L&apos;entrée de bureau de «&#xa0;%1&#xa0;» a une ligne Exec illisible.</translation>
    </message>
    <message>
        <source>No file was given to &quot;%1&quot;.</source>
        <translation>Aucun fichier n&apos;a été transmis à «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not apply to the selected files.</source>
        <translation>«&#xa0;%1&#xa0;» ne s&apos;applique pas aux fichiers sélectionnés.</translation>
    </message>
    <message>
        <source>The Exec line of %1 cannot be read.</source>
        <translation>La ligne Exec de %1 est illisible.</translation>
    </message>
    <message>
        <source>The Exec line of %1 names no program.</source>
        <translation>La ligne Exec de %1 ne nomme aucun programme.</translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;.</source>
        <translation>Impossible d&apos;ouvrir «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Could not choose an application for &quot;%1&quot;.</source>
        <translation>Impossible de choisir une application pour «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Could not show the folder of &quot;%1&quot;.</source>
        <translation>Impossible d&apos;afficher le dossier de «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Could not show the properties of &quot;%1&quot;.</source>
        <translation>Impossible d&apos;afficher les propriétés de «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>No application is selected.</source>
        <translation>Aucune application n&apos;est sélectionnée.</translation>
    </message>
    <message>
        <source>No application is registered to open &quot;%1&quot; (%2).</source>
        <translation>Aucune application n&apos;est enregistrée pour ouvrir «&#xa0;%1&#xa0;» (%2).</translation>
    </message>
    <message>
        <source>Nothing on this desktop could open &quot;%1&quot;.</source>
        <translation>Rien sur ce bureau n&apos;a pu ouvrir «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be moved to the trash: %2</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;a pas pu être mis à la corbeille&#xa0;: %2</translation>
    </message>
    <message>
        <source>A file name cannot be empty.</source>
        <translation>Un nom de fichier ne peut pas être vide.</translation>
    </message>
    <message>
        <source>%1 cannot be used as a file name.</source>
        <translation>%1 ne peut pas servir de nom de fichier.</translation>
    </message>
    <message>
        <source>A file name cannot contain &quot;/&quot;: %1.</source>
        <translation>Un nom de fichier ne peut pas contenir «&#xa0;/&#xa0;»&#xa0;: %1.</translation>
    </message>
    <message>
        <source>A file name cannot contain a NUL character.</source>
        <translation>Un nom de fichier ne peut pas contenir de caractère NUL.</translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2: %3.</source>
        <translation>Impossible de renommer %1 en %2&#xa0;: %3.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: it is not a regular file.</source>
        <translation>Impossible d&apos;enregistrer la recherche dans %1&#xa0;: ce n&apos;est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: the file could not be written.</source>
        <translation>Impossible d&apos;enregistrer la recherche dans %1&#xa0;: le fichier n&apos;a pas pu être écrit.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: %2.</source>
        <translation>Impossible d&apos;enregistrer la recherche dans %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Impossible d&apos;écrire dans %1</translation>
    </message>
    <message>
        <source>Error creating system registry entry %1: %2</source>
        <translation>Erreur lors de la création de l&apos;entrée de registre %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>The registry key %1 could not be removed: %2</source>
        <translation>La clé de registre %1 n&apos;a pas pu être supprimée&#xa0;: %2</translation>
    </message>
    <message>
        <source>A call to an OS function failed</source>
        <translation>L&apos;appel d&apos;une fonction du système a échoué</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>System Error.  Code: %1.
%2</source>
        <translation>Erreur système. Code&#xa0;: %1.
%2</translation>
    </message>
    <message>
        <source>Type the command to open the file with.</source>
        <translation>Tapez la commande avec laquelle ouvrir le fichier.</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be read: %2</source>
        <translation>La commande «&#xa0;%1&#xa0;» est illisible&#xa0;: %2</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be started: %2</source>
        <translation>La commande «&#xa0;%1&#xa0;» ne peut pas être lancée&#xa0;: %2</translation>
    </message>
    <message>
        <source>The search ended on an error</source>
        <translation>La recherche s&apos;est terminée sur une erreur</translation>
    </message>
    <message>
        <source>Nothing on this desktop could show &quot;%1&quot;.</source>
        <translation>Rien sur ce bureau n&apos;a pu afficher «&#xa0;%1&#xa0;».</translation>
    </message>
</context>
<context>
    <name>mirsek::ItemMenu</name>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>Other &amp;Application...</source>
        <translation>Autre &amp;application…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Copy &amp;Location</source>
        <translation>Copier l&apos;&amp;emplacement</translation>
    </message>
    <message>
        <source>Rena&amp;me...</source>
        <translation>&amp;Renommer…</translation>
    </message>
    <message>
        <source>Open Containing &amp;Folder</source>
        <translation>Ouvrir le &amp;dossier contenant</translation>
    </message>
    <message>
        <source>P&amp;roperties</source>
        <translation>&amp;Propriétés</translation>
    </message>
    <message>
        <source>Open &amp;With</source>
        <translation>Ouvrir a&amp;vec</translation>
    </message>
    <message>
        <source>No Common Application</source>
        <translation>Aucune application commune</translation>
    </message>
    <message>
        <source>Mo&amp;ve to Trash</source>
        <translation>Mettre à la cor&amp;beille</translation>
    </message>
</context>
<context>
    <name>mirsek::Preview</name>
    <message>
        <source>This is a folder now, not a file: nothing to show.</source>
        <translation>C&apos;est maintenant un dossier, pas un fichier&#xa0;: rien à afficher.</translation>
    </message>
    <message>
        <source>This is a FIFO now, not a file: nothing to show.</source>
        <extracomment>A FIFO: a named pipe</extracomment>
        <translation>C&apos;est maintenant un FIFO, pas un fichier&#xa0;: rien à afficher.</translation>
    </message>
    <message>
        <source>This is a socket now, not a file: nothing to show.</source>
        <translation>C&apos;est maintenant un socket, pas un fichier&#xa0;: rien à afficher.</translation>
    </message>
    <message>
        <source>This is a device now, not a file: nothing to show.</source>
        <translation>C&apos;est maintenant un périphérique, pas un fichier&#xa0;: rien à afficher.</translation>
    </message>
    <message>
        <source>This is not a regular file now: nothing to show.</source>
        <translation>Ce n&apos;est plus un fichier ordinaire&#xa0;: rien à afficher.</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now in its first %L2 MB.</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 how many megabytes of it were searched</extracomment>
        <translation>
            <numerusform>Un fichier binaire de %L1 octet&#xa0;: plus aucune occurrence dans ses %L2 premiers Mo.</numerusform>
            <numerusform>Un fichier binaire de %L1 octets&#xa0;: plus aucune occurrence dans ses %L2 premiers Mo.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>Un fichier binaire de %L1 octet&#xa0;: plus aucune occurrence dans le fichier.</numerusform>
            <numerusform>Un fichier binaire de %L1 octets&#xa0;: plus aucune occurrence dans le fichier.</numerusform>
        </translation>
    </message>
    <message>
        <source>No hits in the member now in its first %L1 MB.</source>
        <translation>Plus aucune occurrence dans les %L1 premiers Mo du fichier de l&apos;archive.</translation>
    </message>
    <message>
        <source>No hits in the member now.</source>
        <translation>Plus aucune occurrence dans le fichier de l&apos;archive.</translation>
    </message>
    <message>
        <source>No hits in the file now in its first %L1 MB.</source>
        <translation>Plus aucune occurrence dans les %L1 premiers Mo du fichier.</translation>
    </message>
    <message>
        <source>No hits in the file now.</source>
        <translation>Plus aucune occurrence dans le fichier.</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now in its first %L1 MB.</source>
        <translation>Un fichier binaire de l&apos;archive&#xa0;: plus aucune occurrence dans ses %L1 premiers Mo.</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now.</source>
        <translation>Un fichier binaire de l&apos;archive&#xa0;: plus aucune occurrence dans ce fichier.</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now in its first %L1 MB.</source>
        <translation>Un fichier binaire&#xa0;: plus aucune occurrence dans ses %L1 premiers Mo.</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now.</source>
        <translation>Un fichier binaire&#xa0;: plus aucune occurrence dans le fichier.</translation>
    </message>
    <message>
        <source>A binary member: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the member&apos;s start in bytes, %2 the same in hexadecimal</extracomment>
        <translation>Un fichier binaire de l&apos;archive&#xa0;: la première occurrence est à la position %L1 (0x%2).</translation>
    </message>
    <message>
        <source>A binary file: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the start of the file&apos;s text in bytes, %2 the same in hexadecimal</extracomment>
        <translation>Un fichier binaire&#xa0;: la première occurrence est à la position %L1 (0x%2).</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: the first hit is at offset %L2 (0x%3).</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 the hit&apos;s offset from its start, %3 the same in hexadecimal</extracomment>
        <translation>
            <numerusform>Un fichier binaire de %L1 octet&#xa0;: la première occurrence est à la position %L2 (0x%3).</numerusform>
            <numerusform>Un fichier binaire de %L1 octets&#xa0;: la première occurrence est à la position %L2 (0x%3).</numerusform>
        </translation>
    </message>
    <message>
        <source>more… (further hits after line %L1)</source>
        <extracomment>%L1 is the number of the last line shown</extracomment>
        <translation>plus… (d&apos;autres occurrences après la ligne %L1)</translation>
    </message>
    <message>
        <source>more…</source>
        <translation>plus…</translation>
    </message>
    <message>
        <source>The member is encrypted: nothing of it can be shown.</source>
        <translation>Le fichier de l&apos;archive est chiffré&#xa0;: rien ne peut en être affiché.</translation>
    </message>
    <message>
        <source>The file is encrypted: nothing of it can be shown.</source>
        <translation>Le fichier est chiffré&#xa0;: rien ne peut en être affiché.</translation>
    </message>
    <message>
        <source>The member was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>Le fichier de l&apos;archive n&apos;a été lu que jusqu&apos;à la limite contre les bombes de décompression (%1).</translation>
    </message>
    <message>
        <source>The file was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>Le fichier n&apos;a été lu que jusqu&apos;à la limite contre les bombes de décompression (%1).</translation>
    </message>
    <message>
        <source>The member is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>Le fichier de l&apos;archive est endommagé&#xa0;: il a été lu jusqu&apos;à l&apos;endroit endommagé (%1).</translation>
    </message>
    <message>
        <source>The file is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>Le fichier est endommagé&#xa0;: il a été lu jusqu&apos;à l&apos;endroit endommagé (%1).</translation>
    </message>
    <message>
        <source>The member can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>Le fichier de l&apos;archive est illisible&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The file can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>Le fichier est illisible&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The member is no longer in its archive: nothing to show.</source>
        <translation>Le fichier n&apos;est plus dans son archive&#xa0;: rien à afficher.</translation>
    </message>
    <message>
        <source>The member is empty.</source>
        <translation>Le fichier de l&apos;archive est vide.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Le fichier est vide.</translation>
    </message>
    <message>
        <source>A binary member.</source>
        <translation>Un fichier binaire de l&apos;archive.</translation>
    </message>
    <message>
        <source>A binary file.</source>
        <translation>Un fichier binaire.</translation>
    </message>
    <message>
        <source>Letters beyond A to Z are marked only as typed.</source>
        <translation>Les lettres autres que A à Z ne sont marquées que telles qu&apos;elles ont été tapées.</translation>
    </message>
    <message>
        <source>The member changed while it was read: nothing to show.</source>
        <translation>Le fichier de l&apos;archive a changé pendant la lecture&#xa0;: rien à afficher.</translation>
    </message>
    <message>
        <source>The file changed while it was read: nothing to show.</source>
        <translation>Le fichier a changé pendant la lecture&#xa0;: rien à afficher.</translation>
    </message>
    <message>
        <source>more… (the member was searched up to %L1 MB)</source>
        <extracomment>%L1 is a number of megabytes</extracomment>
        <translation>plus… (le fichier de l&apos;archive a été cherché jusqu&apos;à %L1 Mo)</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB)</source>
        <translation>plus… (le fichier a été cherché jusqu&apos;à %L1 Mo)</translation>
    </message>
    <message>
        <source>The archive is gone: it no longer exists.</source>
        <translation>L&apos;archive a disparu&#xa0;: elle n&apos;existe plus.</translation>
    </message>
    <message>
        <source>The file is gone: it no longer exists.</source>
        <translation>Le fichier a disparu&#xa0;: il n&apos;existe plus.</translation>
    </message>
    <message>
        <source>The archive can&apos;t be read: %1.</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>L&apos;archive est illisible&#xa0;: %1.</translation>
    </message>
    <message numerus="yes">
        <source>The file has changed since the search: %L1 bytes then, %L2 now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes when it was found, %L2 its size now</extracomment>
        <translation>
            <numerusform>Le fichier a changé depuis la recherche&#xa0;: %L1 octet alors, %L2 maintenant.</numerusform>
            <numerusform>Le fichier a changé depuis la recherche&#xa0;: %L1 octets alors, %L2 maintenant.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>Un fichier binaire de %L1 octet.</numerusform>
            <numerusform>Un fichier binaire de %L1 octets.</numerusform>
        </translation>
    </message>
    <message>
        <source>The file can&apos;t be read.</source>
        <translation>Le fichier est illisible.</translation>
    </message>
    <message>
        <source>The file shrank while it was read: nothing to show.</source>
        <translation>Le fichier a rétréci pendant la lecture&#xa0;: rien à afficher.</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB of %L2 MB)</source>
        <extracomment>%L1 and %L2 are numbers of megabytes: how far the file was searched, and its size</extracomment>
        <translation>plus… (le fichier a été cherché jusqu&apos;à %L1 Mo sur %L2 Mo)</translation>
    </message>
</context>
<context>
    <name>mirsek::TConditionsPage</name>
    <message>
        <source>Creation date</source>
        <translation>Date de création</translation>
    </message>
    <message>
        <source>Last access date</source>
        <translation>Date du dernier accès</translation>
    </message>
    <message>
        <source>Modification date</source>
        <translation>Date de modification</translation>
    </message>
    <message>
        <source>Size (KB)</source>
        <translation>Taille (Ko)</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>égal à</translation>
    </message>
    <message>
        <source>not equals</source>
        <translation>différent de</translation>
    </message>
    <message>
        <source>is greater than</source>
        <translation>supérieur à</translation>
    </message>
    <message>
        <source>is smaller than</source>
        <translation>inférieur à</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Condition</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Opérateur</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Match any (OR)</source>
        <translation>Au moins une (OU)</translation>
    </message>
    <message>
        <source>Match all (AND)</source>
        <translation>Toutes (ET)</translation>
    </message>
    <message>
        <source>&amp;Add Row</source>
        <translation>A&amp;jouter une ligne</translation>
    </message>
    <message>
        <source>&amp;Remove row</source>
        <translation>Re&amp;tirer la ligne</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Tout effacer</translation>
    </message>
</context>
<context>
    <name>mirsek::TFiltersPage</name>
    <message>
        <source>More file masks, separated by &quot;;&quot;: a name is listed when it matches the General mask or one of these</source>
        <translation>D&apos;autres masques de fichier, séparés par «&#xa0;;&#xa0;»&#xa0;: un nom est retenu quand il correspond au masque de l&apos;onglet Général ou à l&apos;un d&apos;eux</translation>
    </message>
    <message>
        <source>Folder names or masks, separated by &quot;;&quot;, that the search neither enters nor counts, e.g. .git;node_modules;build</source>
        <translation>Noms ou masques de dossiers, séparés par «&#xa0;;&#xa0;», dans lesquels la recherche n&apos;entre pas et qu&apos;elle ne compte pas, p. ex. .git;node_modules;build</translation>
    </message>
    <message>
        <source>Also &amp;masks:</source>
        <translation>Autres &amp;masques&#xa0;:</translation>
    </message>
    <message>
        <source>S&amp;kip folders:</source>
        <translation>D&amp;ossiers à ignorer&#xa0;:</translation>
    </message>
    <message>
        <source>Words are a regular e&amp;xpression</source>
        <translation>Les mots sont une e&amp;xpression régulière</translation>
    </message>
    <message>
        <source>The words are one regular expression (RE2); ^ and $ match at every line, as in grep -E</source>
        <translation>Les mots forment une expression régulière (RE2)&#xa0;; ^ et $ correspondent à chaque ligne, comme avec grep -E</translation>
    </message>
    <message>
        <source>Match &amp;Unicode letters regardless of case</source>
        <translation>Lettres &amp;Unicode sans tenir compte de la casse</translation>
    </message>
    <message>
        <source>Without Case Sensitive, letters beyond a to z match in either case as well</source>
        <translation>Sans «&#xa0;Respecter la casse&#xa0;», les lettres au-delà de a à z correspondent aussi dans les deux casses</translation>
    </message>
    <message>
        <source>Search inside compressed files and &amp;archives</source>
        <translation>Chercher dans les fichiers com&amp;pressés et les archives</translation>
    </message>
    <message>
        <source>Compressed files (gzip, bzip2, xz, zstd, lz4) are searched decompressed, and the files in zip, tar, 7z, cpio, ar and ISO archives like files of their own</source>
        <translation>Les fichiers compressés (gzip, bzip2, xz, zstd, lz4) sont cherchés décompressés, et les fichiers des archives zip, tar, 7z, cpio, ar et ISO comme des fichiers à part entière</translation>
    </message>
    <message>
        <source>Search inside &amp;documents (PDF, OpenDocument, Office)</source>
        <translation>Chercher dans les docum&amp;ents (PDF, OpenDocument, Office)</translation>
    </message>
    <message>
        <source>The text of PDF, OpenDocument and Office files is searched as a reader sees it</source>
        <translation>Le texte des fichiers PDF, OpenDocument et Office est cherché tel qu&apos;un lecteur le voit</translation>
    </message>
</context>
<context>
    <name>mirsek::TOpenWithDialog</name>
    <message>
        <source>Open With</source>
        <translation>Ouvrir avec</translation>
    </message>
    <message>
        <source>No application is registered for %1 (%2). Choose one, or type a command:</source>
        <translation>Aucune application n’est enregistrée pour %1 (%2). Choisissez-en une ou tapez une commande :</translation>
    </message>
    <message>
        <source>Choose the program to open &quot;%1&quot; with:</source>
        <translation>Choisissez le programme pour ouvrir « %1 » :</translation>
    </message>
    <message>
        <source>&amp;Command:</source>
        <translation>&amp;Commande :</translation>
    </message>
    <message>
        <source>A program and its options; the file comes last</source>
        <translation>Un programme et ses options ; le fichier vient en dernier</translation>
    </message>
    <message>
        <source>Run in a &amp;terminal</source>
        <translation>Exécuter dans un &amp;terminal</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Autre…</translation>
    </message>
    <message>
        <source>Choose a program</source>
        <translation>Choisir un programme</translation>
    </message>
</context>
<context>
    <name>mirsek::TPreviewPane</name>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>The file can&apos;t be shown: %1</source>
        <extracomment>%1 is the reason, as the system gives it</extracomment>
        <translation>Impossible d&apos;afficher le fichier&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>mirsek::TPropertiesDialog</name>
    <message numerus="yes">
        <source>%L1 bytes</source>
        <extracomment>%L1 is the size in bytes</extracomment>
        <translation>
            <numerusform>%L1 octet</numerusform>
            <numerusform>%L1 octets</numerusform>
        </translation>
    </message>
    <message>
        <source>Properties of %1</source>
        <extracomment>%1 is the file&apos;s name</extracomment>
        <translation>Propriétés de %1</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom&#xa0;:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Dossier&#xa0;:</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Erreur&#xa0;:</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>Le fichier n&apos;a pas pu être lu&#xa0;: %1</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Type&#xa0;:</translation>
    </message>
    <message>
        <source>Broken link</source>
        <translation>Lien cassé</translation>
    </message>
    <message>
        <source>Link target:</source>
        <translation>Cible du lien&#xa0;:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Taille&#xa0;:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Modifié&#xa0;:</translation>
    </message>
    <message>
        <source>Accessed:</source>
        <translation>Dernier accès&#xa0;:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Créé&#xa0;:</translation>
    </message>
    <message>
        <source>Not recorded by the file system</source>
        <translation>Non enregistré par le système de fichiers</translation>
    </message>
    <message>
        <source>Permissions:</source>
        <translation>Permissions&#xa0;:</translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation>Propriétaire&#xa0;:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Groupe&#xa0;:</translation>
    </message>
</context>
<context>
    <name>mirsek::TResultModel</name>
    <message>
        <source>Filename</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Date last modified</source>
        <translation>Modifié</translation>
    </message>
    <message>
        <source>Date last accessed</source>
        <translation>Accès</translation>
    </message>
    <message>
        <source>Date created</source>
        <translation>Créé</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmAbout</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Copyright © the Mirsek developers.</source>
        <translation>Copyright © les développeurs de Mirsek.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>“Find the file, then the word in it.”</source>
        <translation>«&#xa0;Trouver le fichier, puis le mot qu&apos;il contient.&#xa0;»</translation>
    </message>
    <message>
        <source>Free software under the MIT License.</source>
        <translation>Logiciel libre sous licence MIT.</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmIndexSettings</name>
    <message>
        <source>Index Settings</source>
        <translation>Paramètres de l&apos;index</translation>
    </message>
    <message>
        <source>&amp;Folders to index:</source>
        <translation>&amp;Dossiers à indexer&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Ajouter…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Retirer</translation>
    </message>
    <message>
        <source>Count &amp;hidden entries (names beginning with a dot)</source>
        <translation>Compter les entrées &amp;cachées (noms commençant par un point)</translation>
    </message>
    <message>
        <source>Other file systems are left out unless they are named here.</source>
        <translation>Les autres systèmes de fichiers sont laissés de côté sauf s&apos;ils sont nommés ici.</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>Choisir un dossier&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Leave out these folders (names or masks, separated by ;):</source>
        <translation>&amp;Laisser de côté ces dossiers (noms ou masques, séparés par ;)&#xa0;:</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmMain</name>
    <message>
        <source>Start Search</source>
        <translation>Démarrer la recherche</translation>
    </message>
    <message>
        <source>Pause search</source>
        <translation>Mettre la recherche en pause</translation>
    </message>
    <message>
        <source>Clear the current screen</source>
        <translation>Effacer l&apos;écran actuel</translation>
    </message>
    <message>
        <source>What is this about?</source>
        <translation>De quoi s&apos;agit-il&#xa0;?</translation>
    </message>
    <message>
        <source>Open a file with the default viewer</source>
        <translation>Ouvrir un fichier avec la visionneuse par défaut</translation>
    </message>
    <message>
        <source>Choose the program to open selection with...</source>
        <translation>Choisir le programme avec lequel ouvrir la sélection…</translation>
    </message>
    <message>
        <source>Opens the folder of current selected item</source>
        <translation>Ouvre le dossier de l&apos;élément sélectionné</translation>
    </message>
    <message>
        <source>Show properties of selected file</source>
        <translation>Afficher les propriétés du fichier sélectionné</translation>
    </message>
    <message>
        <source>Registers the Mirsek ShellHook</source>
        <translation>Enregistre le ShellHook de Mirsek</translation>
    </message>
    <message>
        <source>Unregisters Mirsek Shell services</source>
        <translation>Désenregistre les services shell de Mirsek</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Search for:</source>
        <translation>Rechercher&#xa0;:</translation>
    </message>
    <message>
        <source>File&amp;mask:</source>
        <translation>&amp;Masque&#xa0;:</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>Choisir un dossier&#xa0;:</translation>
    </message>
    <message>
        <source>Fol&amp;ders:</source>
        <translation>D&amp;ossiers&#xa0;:</translation>
    </message>
    <message>
        <source>Search &amp;subfolders</source>
        <translation>Parcourir les &amp;sous-dossiers</translation>
    </message>
    <message>
        <source>&amp;Words:</source>
        <translation>Mo&amp;ts&#xa0;:</translation>
    </message>
    <message>
        <source>-- PAUSED --</source>
        <translation>-- EN PAUSE --</translation>
    </message>
    <message>
        <source>Show the hits of the selected file</source>
        <translation>Afficher les occurrences du fichier sélectionné</translation>
    </message>
    <message>
        <source>Save the list as a table for a spreadsheet</source>
        <translation>Enregistrer la liste comme tableau pour un tableur</translation>
    </message>
    <message>
        <source>Copy the selected file</source>
        <translation>Copier le fichier sélectionné</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>Aff&amp;ichage</translation>
    </message>
    <message>
        <source>Tab-separated values (*.tsv)</source>
        <translation>Valeurs séparées par des tabulations (*.tsv)</translation>
    </message>
    <message>
        <source>Comma-separated values (*.csv)</source>
        <translation>Valeurs séparées par des virgules (*.csv)</translation>
    </message>
    <message>
        <source>Save Search</source>
        <translation>Enregistrer la recherche</translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation>&amp;Général</translation>
    </message>
    <message>
        <source>File C&amp;onditions</source>
        <translation>&amp;Conditions de fichier</translation>
    </message>
    <message>
        <source>F&amp;ilters</source>
        <translation>Fi&amp;ltres</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>Dé&amp;marrer</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>E&amp;ffacer</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>À &amp;propos…</translation>
    </message>
    <message>
        <source>&amp;Open selected...</source>
        <translation>&amp;Ouvrir la sélection…</translation>
    </message>
    <message>
        <source>Open selected &amp;with...</source>
        <translation>Ouvrir la sélection a&amp;vec…</translation>
    </message>
    <message>
        <source>Open &amp;folder...</source>
        <translation>Ouvrir le &amp;dossier…</translation>
    </message>
    <message>
        <source>File P&amp;roperties...</source>
        <translation>Propriétés du &amp;fichier…</translation>
    </message>
    <message>
        <source>Re&amp;gister ShellHook</source>
        <translation>&amp;Enregistrer le ShellHook</translation>
    </message>
    <message>
        <source>&amp;Unregister ShellHook</source>
        <translation>Dé&amp;senregistrer le ShellHook</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message>
        <source>&amp;Save Search....</source>
        <translation>&amp;Enregistrer la recherche…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>Sear&amp;ch</source>
        <translation>&amp;Recherche</translation>
    </message>
    <message>
        <source>Whole wo&amp;rds</source>
        <translation>Mots &amp;entiers</translation>
    </message>
    <message>
        <source>C&amp;ase Sensitive</source>
        <translation>Res&amp;pecter la casse</translation>
    </message>
    <message>
        <source>Match an&amp;y</source>
        <translation>U&amp;n des mots</translation>
    </message>
    <message>
        <source>Match a&amp;ll</source>
        <translation>To&amp;us les mots</translation>
    </message>
    <message>
        <source>Match E&amp;xactly</source>
        <translation>E&amp;xpression exacte</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Aperçu</translation>
    </message>
    <message>
        <source>The search thread could not be started: %1</source>
        <translation>Le fil de recherche n’a pas pu être démarré : %1</translation>
    </message>
    <message>
        <source>&amp;Instant search</source>
        <translation>Recherche &amp;instantanée</translation>
    </message>
    <message>
        <source>Filter an index of your files as you type the mask</source>
        <translation>Filtrer un index de vos fichiers pendant la saisie du masque</translation>
    </message>
    <message>
        <source>&amp;Index Settings...</source>
        <translation>Paramètres de l&apos;&amp;index…</translation>
    </message>
    <message>
        <source>Choose the folders the instant search indexes</source>
        <translation>Choisir les dossiers que la recherche instantanée indexe</translation>
    </message>
    <message>
        <source>The index does not cover %1</source>
        <translation>L&apos;index ne couvre pas %1</translation>
    </message>
    <message>
        <source>The index cannot be used: %1</source>
        <translation>L&apos;index ne peut pas être utilisé&#xa0;: %1</translation>
    </message>
    <message>
        <source>Bringing the index of your files up to date...</source>
        <translation>Mise à jour de l&apos;index de vos fichiers…</translation>
    </message>
    <message>
        <source>Index of %1 names, up to date at %2</source>
        <translation>Index de %1 noms, à jour au %2</translation>
    </message>
    <message>
        <source>no live updates: %1</source>
        <translation>pas de mise à jour en direct&#xa0;: %1</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit of %1 watched folders is reached</source>
        <translation>mise à jour en direct partielle&#xa0;: la limite du système de %1 dossiers surveillés est atteinte</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit on watched folders is reached</source>
        <translation>mise à jour en direct partielle&#xa0;: la limite du système de dossiers surveillés est atteinte</translation>
    </message>
    <message>
        <source>live updates partial: changes came too fast to follow, so the index was read again</source>
        <translation>mise à jour en direct partielle&#xa0;: les changements sont arrivés trop vite, l&apos;index a donc été relu</translation>
    </message>
</context>
</TS>
