<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Accessibility</name>
    <message>
        <source>Search criteria</source>
        <translation>Suchkriterien</translation>
    </message>
    <message>
        <source>The file mask: * any run of characters, ? one character, letters in any case</source>
        <translation>Die Dateimaske: * beliebig viele Zeichen, ? ein Zeichen, Buchstaben in beliebiger Schreibweise</translation>
    </message>
    <message>
        <source>The folder to search</source>
        <translation>Der zu durchsuchende Ordner</translation>
    </message>
    <message>
        <source>Search the folders below the folder as well</source>
        <translation>Auch die Unterordner des Ordners durchsuchen</translation>
    </message>
    <message>
        <source>Words to find inside the files; words in double quotes count as one</source>
        <translation>Wörter, die in den Dateien gesucht werden; Wörter in doppelten Anführungszeichen zählen als eines</translation>
    </message>
    <message>
        <source>Find the words only as whole words</source>
        <translation>Die Wörter nur als ganze Wörter finden</translation>
    </message>
    <message>
        <source>Letter case must match the words</source>
        <translation>Die Groß- und Kleinschreibung muss mit den Wörtern übereinstimmen</translation>
    </message>
    <message>
        <source>A file matches when any of the words occurs</source>
        <translation>Eine Datei passt, wenn eines der Wörter vorkommt</translation>
    </message>
    <message>
        <source>A file matches when all of the words occur</source>
        <translation>Eine Datei passt, wenn alle Wörter vorkommen</translation>
    </message>
    <message>
        <source>A file matches when the whole text occurs as one phrase</source>
        <translation>Eine Datei passt, wenn der ganze Text als eine Wortfolge vorkommt</translation>
    </message>
    <message>
        <source>File conditions</source>
        <translation>Dateibedingungen</translation>
    </message>
    <message>
        <source>One condition a row: the date or size, how it compares, and the value</source>
        <translation>Eine Bedingung je Zeile: das Datum oder die Größe, der Vergleich und der Wert</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Bedingung</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Vergleich</translation>
    </message>
    <message>
        <source>Size in KB</source>
        <translation>Größe in KB</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Bedingungen</translation>
    </message>
    <message>
        <source>Combination of the conditions</source>
        <translation>Verknüpfung der Bedingungen</translation>
    </message>
    <message>
        <source>Whether a file must meet any condition or all of them</source>
        <translation>Ob eine Datei eine beliebige oder alle Bedingungen erfüllen muss</translation>
    </message>
    <message>
        <source>Add a row for a condition</source>
        <translation>Eine Zeile für eine Bedingung hinzufügen</translation>
    </message>
    <message>
        <source>Remove the current row</source>
        <translation>Die aktuelle Zeile entfernen</translation>
    </message>
    <message>
        <source>Remove every condition</source>
        <translation>Alle Bedingungen entfernen</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Suchergebnisse</translation>
    </message>
    <message>
        <source>The files found with their folder, size and dates; Enter opens the selected file, the Menu key shows its menu</source>
        <translation>Die gefundenen Dateien mit Ordner, Größe und Datumsangaben; die Eingabetaste öffnet die ausgewählte Datei, die Menütaste zeigt ihr Menü</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Search animation</source>
        <translation>Suchanimation</translation>
    </message>
    <message>
        <source>Moves while a search runs</source>
        <translation>Bewegt sich, während eine Suche läuft</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Entries examined</source>
        <translation>Untersuchte Einträge</translation>
    </message>
    <message>
        <source>Files found</source>
        <translation>Gefundene Dateien</translation>
    </message>
    <message>
        <source>Megabytes found</source>
        <translation>Gefundene Megabyte</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Preview of the hits</source>
        <translation>Vorschau der Treffer</translation>
    </message>
    <message>
        <source>The lines of the selected file that hold the words</source>
        <translation>Die Zeilen der ausgewählten Datei, die die Wörter enthalten</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>(Empty)</source>
        <translation>(Leer)</translation>
    </message>
</context>
<context>
    <name>mirsek::ErrorBox</name>
    <message>
        <source>The folder %1 does not exist</source>
        <translation>Der Ordner %1 existiert nicht</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>Der Ordner %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>Cannot find the working folder for %1</source>
        <translation>Der Arbeitsordner für %1 wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Length of text to be found must be 255 characters or less</source>
        <translation>Der zu suchende Text darf höchstens 255 Zeichen lang sein</translation>
    </message>
    <message>
        <source>A folder to skip is given by its name, without &quot;/&quot;: %1</source>
        <translation>Ein zu überspringender Ordner wird mit seinem Namen angegeben, ohne „/“: %1</translation>
    </message>
    <message>
        <source>The regular expression is not valid: %1 (at position %2)</source>
        <translation>Der reguläre Ausdruck ist ungültig: %1 (an Position %2)</translation>
    </message>
    <message>
        <source>The words cannot be prepared: %1</source>
        <translation>Die Wörter können nicht vorbereitet werden: %1</translation>
    </message>
    <message>
        <source>No program was given.</source>
        <translation>Es wurde kein Programm angegeben.</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; was not found.</source>
        <translation>Das Programm „%1“ wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started in %2: %3</source>
        <translation>„%1“ konnte nicht in %2 gestartet werden: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started: %2</source>
        <translation>„%1“ konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>The application &quot;%1&quot; is not installed.</source>
        <translation>Die Anwendung „%1“ ist nicht installiert.</translation>
    </message>
    <message>
        <source>The desktop entry of &quot;%1&quot; has an Exec line that cannot be read.</source>
        <translation>Der Desktop-Eintrag von „%1“ hat eine Exec-Zeile, die nicht gelesen werden kann.</translation>
    </message>
    <message>
        <source>No file was given to &quot;%1&quot;.</source>
        <translation>„%1“ wurde keine Datei übergeben.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not apply to the selected files.</source>
        <translation>„%1“ ist auf die ausgewählten Dateien nicht anwendbar.</translation>
    </message>
    <message>
        <source>The Exec line of %1 cannot be read.</source>
        <translation>Die Exec-Zeile von %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The Exec line of %1 names no program.</source>
        <translation>Die Exec-Zeile von %1 nennt kein Programm.</translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;.</source>
        <translation>„%1“ konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Could not choose an application for &quot;%1&quot;.</source>
        <translation>Für „%1“ konnte keine Anwendung gewählt werden.</translation>
    </message>
    <message>
        <source>Could not show the folder of &quot;%1&quot;.</source>
        <translation>Der Ordner von „%1“ konnte nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>Could not show the properties of &quot;%1&quot;.</source>
        <translation>Die Eigenschaften von „%1“ konnten nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>No application is selected.</source>
        <translation>Es ist keine Anwendung ausgewählt.</translation>
    </message>
    <message>
        <source>No application is registered to open &quot;%1&quot; (%2).</source>
        <translation>Zum Öffnen von „%1“ (%2) ist keine Anwendung registriert.</translation>
    </message>
    <message>
        <source>Nothing on this desktop could open &quot;%1&quot;.</source>
        <translation>Auf diesem Desktop kann nichts „%1“ öffnen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be moved to the trash: %2</source>
        <translation>„%1“ konnte nicht in den Papierkorb verschoben werden: %2</translation>
    </message>
    <message>
        <source>A file name cannot be empty.</source>
        <translation>Ein Dateiname darf nicht leer sein.</translation>
    </message>
    <message>
        <source>%1 cannot be used as a file name.</source>
        <translation>%1 kann nicht als Dateiname verwendet werden.</translation>
    </message>
    <message>
        <source>A file name cannot contain &quot;/&quot;: %1.</source>
        <translation>Ein Dateiname darf kein „/“ enthalten: %1.</translation>
    </message>
    <message>
        <source>A file name cannot contain a NUL character.</source>
        <translation>Ein Dateiname darf kein NUL-Zeichen enthalten.</translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2: %3.</source>
        <translation>%1 kann nicht in %2 umbenannt werden: %3.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: it is not a regular file.</source>
        <translation>Die Suche kann nicht in %1 gespeichert werden: Das ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: the file could not be written.</source>
        <translation>Die Suche kann nicht in %1 gespeichert werden: Die Datei konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: %2.</source>
        <translation>Die Suche kann nicht in %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>In %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Error creating system registry entry %1: %2</source>
        <translation>Fehler beim Anlegen des Registrierungseintrags %1: %2</translation>
    </message>
    <message>
        <source>The registry key %1 could not be removed: %2</source>
        <translation>Der Registrierungsschlüssel %1 konnte nicht entfernt werden: %2</translation>
    </message>
    <message>
        <source>A call to an OS function failed</source>
        <translation>Ein Aufruf einer Betriebssystemfunktion ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>System Error.  Code: %1.
%2</source>
        <translation>Systemfehler. Code: %1.
%2</translation>
    </message>
    <message>
        <source>Type the command to open the file with.</source>
        <translation>Geben Sie den Befehl ein, mit dem die Datei geöffnet werden soll.</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be read: %2</source>
        <translation>Der Befehl „%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be started: %2</source>
        <translation>Der Befehl „%1“ kann nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>The search ended on an error</source>
        <translation>Die Suche endete mit einem Fehler</translation>
    </message>
    <message>
        <source>Nothing on this desktop could show &quot;%1&quot;.</source>
        <translation>Auf diesem Desktop kann nichts „%1“ anzeigen.</translation>
    </message>
</context>
<context>
    <name>mirsek::ItemMenu</name>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message>
        <source>Other &amp;Application...</source>
        <translation>Andere &amp;Anwendung …</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Aus&amp;schneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy &amp;Location</source>
        <translation>Speicher&amp;ort kopieren</translation>
    </message>
    <message>
        <source>Rena&amp;me...</source>
        <translation>&amp;Umbenennen …</translation>
    </message>
    <message>
        <source>Open Containing &amp;Folder</source>
        <translation>&amp;Enthaltenden Ordner öffnen</translation>
    </message>
    <message>
        <source>P&amp;roperties</source>
        <translation>Ei&amp;genschaften</translation>
    </message>
    <message>
        <source>Open &amp;With</source>
        <translation>Öffnen &amp;mit</translation>
    </message>
    <message>
        <source>No Common Application</source>
        <translation>Keine gemeinsame Anwendung</translation>
    </message>
    <message>
        <source>Mo&amp;ve to Trash</source>
        <translation>In den &amp;Papierkorb verschieben</translation>
    </message>
</context>
<context>
    <name>mirsek::Preview</name>
    <message>
        <source>This is a folder now, not a file: nothing to show.</source>
        <translation>Das ist jetzt ein Ordner, keine Datei: nichts anzuzeigen.</translation>
    </message>
    <message>
        <source>This is a FIFO now, not a file: nothing to show.</source>
        <extracomment>A FIFO: a named pipe</extracomment>
        <translation>Das ist jetzt ein FIFO, keine Datei: nichts anzuzeigen.</translation>
    </message>
    <message>
        <source>This is a socket now, not a file: nothing to show.</source>
        <translation>Das ist jetzt ein Socket, keine Datei: nichts anzuzeigen.</translation>
    </message>
    <message>
        <source>This is a device now, not a file: nothing to show.</source>
        <translation>Das ist jetzt ein Gerät, keine Datei: nichts anzuzeigen.</translation>
    </message>
    <message>
        <source>This is not a regular file now: nothing to show.</source>
        <translation>Das ist jetzt keine reguläre Datei: nichts anzuzeigen.</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now in its first %L2 MB.</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 how many megabytes of it were searched</extracomment>
        <translation>
            <numerusform>Eine Binärdatei mit %L1 Byte: in ihren ersten %L2 MB jetzt keine Treffer.</numerusform>
            <numerusform>Eine Binärdatei mit %L1 Bytes: in ihren ersten %L2 MB jetzt keine Treffer.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>Eine Binärdatei mit %L1 Byte: jetzt keine Treffer in der Datei.</numerusform>
            <numerusform>Eine Binärdatei mit %L1 Bytes: jetzt keine Treffer in der Datei.</numerusform>
        </translation>
    </message>
    <message>
        <source>No hits in the member now in its first %L1 MB.</source>
        <translation>Jetzt keine Treffer in den ersten %L1 MB der Datei im Archiv.</translation>
    </message>
    <message>
        <source>No hits in the member now.</source>
        <translation>Jetzt keine Treffer in der Datei im Archiv.</translation>
    </message>
    <message>
        <source>No hits in the file now in its first %L1 MB.</source>
        <translation>Jetzt keine Treffer in den ersten %L1 MB der Datei.</translation>
    </message>
    <message>
        <source>No hits in the file now.</source>
        <translation>Jetzt keine Treffer in der Datei.</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now in its first %L1 MB.</source>
        <translation>Eine Binärdatei im Archiv: in ihren ersten %L1 MB jetzt keine Treffer.</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now.</source>
        <translation>Eine Binärdatei im Archiv: jetzt keine Treffer darin.</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now in its first %L1 MB.</source>
        <translation>Eine Binärdatei: in ihren ersten %L1 MB jetzt keine Treffer.</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now.</source>
        <translation>Eine Binärdatei: jetzt keine Treffer in der Datei.</translation>
    </message>
    <message>
        <source>A binary member: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the member&apos;s start in bytes, %2 the same in hexadecimal</extracomment>
        <translation>Eine Binärdatei im Archiv: Der erste Treffer liegt bei Offset %L1 (0x%2).</translation>
    </message>
    <message>
        <source>A binary file: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the start of the file&apos;s text in bytes, %2 the same in hexadecimal</extracomment>
        <translation>Eine Binärdatei: Der erste Treffer liegt bei Offset %L1 (0x%2).</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: the first hit is at offset %L2 (0x%3).</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 the hit&apos;s offset from its start, %3 the same in hexadecimal</extracomment>
        <translation>
            <numerusform>Eine Binärdatei mit %L1 Byte: Der erste Treffer liegt bei Offset %L2 (0x%3).</numerusform>
            <numerusform>Eine Binärdatei mit %L1 Bytes: Der erste Treffer liegt bei Offset %L2 (0x%3).</numerusform>
        </translation>
    </message>
    <message>
        <source>more… (further hits after line %L1)</source>
        <extracomment>%L1 is the number of the last line shown</extracomment>
        <translation>mehr … (weitere Treffer nach Zeile %L1)</translation>
    </message>
    <message>
        <source>more…</source>
        <translation>mehr …</translation>
    </message>
    <message>
        <source>The member is encrypted: nothing of it can be shown.</source>
        <translation>Die Datei im Archiv ist verschlüsselt: Von ihr kann nichts angezeigt werden.</translation>
    </message>
    <message>
        <source>The file is encrypted: nothing of it can be shown.</source>
        <translation>Die Datei ist verschlüsselt: Von ihr kann nichts angezeigt werden.</translation>
    </message>
    <message>
        <source>The member was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>Die Datei im Archiv wurde nur bis zur Grenze gegen Dekompressionsbomben gelesen (%1).</translation>
    </message>
    <message>
        <source>The file was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>Die Datei wurde nur bis zur Grenze gegen Dekompressionsbomben gelesen (%1).</translation>
    </message>
    <message>
        <source>The member is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>Die Datei im Archiv ist beschädigt: Sie wurde bis zur beschädigten Stelle gelesen (%1).</translation>
    </message>
    <message>
        <source>The file is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>Die Datei ist beschädigt: Sie wurde bis zur beschädigten Stelle gelesen (%1).</translation>
    </message>
    <message>
        <source>The member can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>Die Datei im Archiv kann nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>The file can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>Die Datei kann nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>The member is no longer in its archive: nothing to show.</source>
        <translation>Die Datei ist nicht mehr in ihrem Archiv: nichts anzuzeigen.</translation>
    </message>
    <message>
        <source>The member is empty.</source>
        <translation>Die Datei im Archiv ist leer.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
    <message>
        <source>A binary member.</source>
        <translation>Eine Binärdatei im Archiv.</translation>
    </message>
    <message>
        <source>A binary file.</source>
        <translation>Eine Binärdatei.</translation>
    </message>
    <message>
        <source>Letters beyond A to Z are marked only as typed.</source>
        <translation>Buchstaben außer A bis Z werden nur so markiert, wie sie eingegeben wurden.</translation>
    </message>
    <message>
        <source>The member changed while it was read: nothing to show.</source>
        <translation>Die Datei im Archiv hat sich beim Lesen geändert: nichts anzuzeigen.</translation>
    </message>
    <message>
        <source>The file changed while it was read: nothing to show.</source>
        <translation>Die Datei hat sich beim Lesen geändert: nichts anzuzeigen.</translation>
    </message>
    <message>
        <source>more… (the member was searched up to %L1 MB)</source>
        <extracomment>%L1 is a number of megabytes</extracomment>
        <translation>mehr … (die Datei im Archiv wurde bis %L1 MB durchsucht)</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB)</source>
        <translation>mehr … (die Datei wurde bis %L1 MB durchsucht)</translation>
    </message>
    <message>
        <source>The archive is gone: it no longer exists.</source>
        <translation>Das Archiv ist weg: Es existiert nicht mehr.</translation>
    </message>
    <message>
        <source>The file is gone: it no longer exists.</source>
        <translation>Die Datei ist weg: Sie existiert nicht mehr.</translation>
    </message>
    <message>
        <source>The archive can&apos;t be read: %1.</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>Das Archiv kann nicht gelesen werden: %1.</translation>
    </message>
    <message numerus="yes">
        <source>The file has changed since the search: %L1 bytes then, %L2 now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes when it was found, %L2 its size now</extracomment>
        <translation>
            <numerusform>Die Datei hat sich seit der Suche geändert: damals %L1 Byte, jetzt %L2.</numerusform>
            <numerusform>Die Datei hat sich seit der Suche geändert: damals %L1 Bytes, jetzt %L2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>Eine Binärdatei mit %L1 Byte.</numerusform>
            <numerusform>Eine Binärdatei mit %L1 Bytes.</numerusform>
        </translation>
    </message>
    <message>
        <source>The file can&apos;t be read.</source>
        <translation>Die Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file shrank while it was read: nothing to show.</source>
        <translation>Die Datei ist beim Lesen kleiner geworden: nichts anzuzeigen.</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB of %L2 MB)</source>
        <extracomment>%L1 and %L2 are numbers of megabytes: how far the file was searched, and its size</extracomment>
        <translation>mehr … (die Datei wurde bis %L1 MB von %L2 MB durchsucht)</translation>
    </message>
</context>
<context>
    <name>mirsek::TConditionsPage</name>
    <message>
        <source>Creation date</source>
        <translation>Erstellungsdatum</translation>
    </message>
    <message>
        <source>Last access date</source>
        <translation>Datum des letzten Zugriffs</translation>
    </message>
    <message>
        <source>Modification date</source>
        <translation>Änderungsdatum</translation>
    </message>
    <message>
        <source>Size (KB)</source>
        <translation>Größe (KB)</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>gleich</translation>
    </message>
    <message>
        <source>not equals</source>
        <translation>ungleich</translation>
    </message>
    <message>
        <source>is greater than</source>
        <translation>größer als</translation>
    </message>
    <message>
        <source>is smaller than</source>
        <translation>kleiner als</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Bedingung</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Match any (OR)</source>
        <translation>Eine erfüllt (ODER)</translation>
    </message>
    <message>
        <source>Match all (AND)</source>
        <translation>Alle erfüllt (UND)</translation>
    </message>
    <message>
        <source>&amp;Add Row</source>
        <translation>Zeile hin&amp;zufügen</translation>
    </message>
    <message>
        <source>&amp;Remove row</source>
        <translation>Zeile &amp;entfernen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle löschen</translation>
    </message>
</context>
<context>
    <name>mirsek::TFiltersPage</name>
    <message>
        <source>More file masks, separated by &quot;;&quot;: a name is listed when it matches the General mask or one of these</source>
        <translation>Weitere Dateimasken, getrennt durch „;“: Ein Name wird aufgeführt, wenn er zur Maske unter „Allgemein“ oder zu einer dieser passt</translation>
    </message>
    <message>
        <source>Folder names or masks, separated by &quot;;&quot;, that the search neither enters nor counts, e.g. .git;node_modules;build</source>
        <translation>Ordnernamen oder -masken, getrennt durch „;“, die die Suche weder betritt noch zählt, z. B. .git;node_modules;build</translation>
    </message>
    <message>
        <source>Also &amp;masks:</source>
        <translation>Weitere &amp;Masken:</translation>
    </message>
    <message>
        <source>S&amp;kip folders:</source>
        <translation>Ordner übersprin&amp;gen:</translation>
    </message>
    <message>
        <source>Words are a regular e&amp;xpression</source>
        <translation>Wörter sind ein &amp;regulärer Ausdruck</translation>
    </message>
    <message>
        <source>The words are one regular expression (RE2); ^ and $ match at every line, as in grep -E</source>
        <translation>Die Wörter sind ein regulärer Ausdruck (RE2); ^ und $ passen an jedem Zeilenanfang und -ende, wie bei grep -E</translation>
    </message>
    <message>
        <source>Match &amp;Unicode letters regardless of case</source>
        <translation>&amp;Unicode-Buchstaben unabhängig von der Schreibweise finden</translation>
    </message>
    <message>
        <source>Without Case Sensitive, letters beyond a to z match in either case as well</source>
        <translation>Ohne „Schreibweise beachten“ passen auch Buchstaben jenseits von a bis z in beiden Schreibweisen</translation>
    </message>
    <message>
        <source>Search inside compressed files and &amp;archives</source>
        <translation>In &amp;komprimierten Dateien und Archiven suchen</translation>
    </message>
    <message>
        <source>Compressed files (gzip, bzip2, xz, zstd, lz4) are searched decompressed, and the files in zip, tar, 7z, cpio, ar and ISO archives like files of their own</source>
        <translation>Komprimierte Dateien (gzip, bzip2, xz, zstd, lz4) werden entpackt durchsucht, die Dateien in zip-, tar-, 7z-, cpio-, ar- und ISO-Archiven wie eigene Dateien</translation>
    </message>
    <message>
        <source>Search inside &amp;documents (PDF, OpenDocument, Office)</source>
        <translation>In D&amp;okumenten suchen (PDF, OpenDocument, Office)</translation>
    </message>
    <message>
        <source>The text of PDF, OpenDocument and Office files is searched as a reader sees it</source>
        <translation>Der Text von PDF-, OpenDocument- und Office-Dateien wird so durchsucht, wie ein Leser ihn sieht</translation>
    </message>
</context>
<context>
    <name>mirsek::TOpenWithDialog</name>
    <message>
        <source>Open With</source>
        <translation>Öffnen mit</translation>
    </message>
    <message>
        <source>No application is registered for %1 (%2). Choose one, or type a command:</source>
        <translation>Für %1 (%2) ist keine Anwendung eingetragen. Wählen Sie eine oder geben Sie einen Befehl ein:</translation>
    </message>
    <message>
        <source>Choose the program to open &quot;%1&quot; with:</source>
        <translation>Programm zum Öffnen von „%1“ wählen:</translation>
    </message>
    <message>
        <source>&amp;Command:</source>
        <translation>&amp;Befehl:</translation>
    </message>
    <message>
        <source>A program and its options; the file comes last</source>
        <translation>Ein Programm und seine Optionen; die Datei kommt zuletzt</translation>
    </message>
    <message>
        <source>Run in a &amp;terminal</source>
        <translation>In einem &amp;Terminal ausführen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Andere …</translation>
    </message>
    <message>
        <source>Choose a program</source>
        <translation>Programm wählen</translation>
    </message>
</context>
<context>
    <name>mirsek::TPreviewPane</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>The file can&apos;t be shown: %1</source>
        <extracomment>%1 is the reason, as the system gives it</extracomment>
        <translation>Die Datei kann nicht angezeigt werden: %1</translation>
    </message>
</context>
<context>
    <name>mirsek::TPropertiesDialog</name>
    <message numerus="yes">
        <source>%L1 bytes</source>
        <extracomment>%L1 is the size in bytes</extracomment>
        <translation>
            <numerusform>%L1 Byte</numerusform>
            <numerusform>%L1 Bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>Properties of %1</source>
        <extracomment>%1 is the file&apos;s name</extracomment>
        <translation>Eigenschaften von %1</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Fehler:</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>Die Datei konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Broken link</source>
        <translation>Defekte Verknüpfung</translation>
    </message>
    <message>
        <source>Link target:</source>
        <translation>Verknüpfungsziel:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Geändert:</translation>
    </message>
    <message>
        <source>Accessed:</source>
        <translation>Letzter Zugriff:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Erstellt:</translation>
    </message>
    <message>
        <source>Not recorded by the file system</source>
        <translation>Vom Dateisystem nicht erfasst</translation>
    </message>
    <message>
        <source>Permissions:</source>
        <translation>Berechtigungen:</translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation>Eigentümer:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Gruppe:</translation>
    </message>
</context>
<context>
    <name>mirsek::TResultModel</name>
    <message>
        <source>Filename</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date last modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Date last accessed</source>
        <translation>Zugriff</translation>
    </message>
    <message>
        <source>Date created</source>
        <translation>Erstellt</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmAbout</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Copyright © the Mirsek developers.</source>
        <translation>Copyright © die Mirsek-Entwickler.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>“Find the file, then the word in it.”</source>
        <translation>„Finde die Datei, dann das Wort darin.“</translation>
    </message>
    <message>
        <source>Free software under the MIT License.</source>
        <translation>Freie Software unter der MIT-Lizenz.</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmIndexSettings</name>
    <message>
        <source>Index Settings</source>
        <translation>Index-Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Folders to index:</source>
        <translation>Zu indizierende &amp;Ordner:</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Hinzufügen …</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Count &amp;hidden entries (names beginning with a dot)</source>
        <translation>&amp;Versteckte Einträge mitzählen (Namen, die mit einem Punkt beginnen)</translation>
    </message>
    <message>
        <source>Other file systems are left out unless they are named here.</source>
        <translation>Andere Dateisysteme werden ausgelassen, sofern sie hier nicht genannt sind.</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>Einen Ordner wählen:</translation>
    </message>
    <message>
        <source>&amp;Leave out these folders (names or masks, separated by ;):</source>
        <translation>Diese Ordner &amp;auslassen (Namen oder Masken, getrennt durch ;):</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmMain</name>
    <message>
        <source>Start Search</source>
        <translation>Suche starten</translation>
    </message>
    <message>
        <source>Pause search</source>
        <translation>Suche pausieren</translation>
    </message>
    <message>
        <source>Clear the current screen</source>
        <translation>Die aktuelle Anzeige leeren</translation>
    </message>
    <message>
        <source>What is this about?</source>
        <translation>Worum geht es hier?</translation>
    </message>
    <message>
        <source>Open a file with the default viewer</source>
        <translation>Eine Datei mit dem Standardbetrachter öffnen</translation>
    </message>
    <message>
        <source>Choose the program to open selection with...</source>
        <translation>Das Programm wählen, mit dem die Auswahl geöffnet wird …</translation>
    </message>
    <message>
        <source>Opens the folder of current selected item</source>
        <translation>Öffnet den Ordner des ausgewählten Eintrags</translation>
    </message>
    <message>
        <source>Show properties of selected file</source>
        <translation>Eigenschaften der ausgewählten Datei anzeigen</translation>
    </message>
    <message>
        <source>Registers the Mirsek ShellHook</source>
        <translation>Registriert den Mirsek-ShellHook</translation>
    </message>
    <message>
        <source>Unregisters Mirsek Shell services</source>
        <translation>Meldet die Mirsek-Shell-Dienste ab</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Search for:</source>
        <translation>Suchen nach:</translation>
    </message>
    <message>
        <source>File&amp;mask:</source>
        <translation>&amp;Maske:</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>Einen Ordner wählen:</translation>
    </message>
    <message>
        <source>Fol&amp;ders:</source>
        <translation>&amp;Ordner:</translation>
    </message>
    <message>
        <source>Search &amp;subfolders</source>
        <translation>&amp;Unterordner durchsuchen</translation>
    </message>
    <message>
        <source>&amp;Words:</source>
        <translation>&amp;Wörter:</translation>
    </message>
    <message>
        <source>-- PAUSED --</source>
        <translation>-- ANGEHALTEN --</translation>
    </message>
    <message>
        <source>Show the hits of the selected file</source>
        <translation>Die Treffer der ausgewählten Datei anzeigen</translation>
    </message>
    <message>
        <source>Save the list as a table for a spreadsheet</source>
        <translation>Die Liste als Tabelle für eine Tabellenkalkulation speichern</translation>
    </message>
    <message>
        <source>Copy the selected file</source>
        <translation>Die ausgewählte Datei kopieren</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Tab-separated values (*.tsv)</source>
        <translation>Tabulatorgetrennte Werte (*.tsv)</translation>
    </message>
    <message>
        <source>Comma-separated values (*.csv)</source>
        <translation>Kommagetrennte Werte (*.csv)</translation>
    </message>
    <message>
        <source>Save Search</source>
        <translation>Suche speichern</translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation>A&amp;llgemein</translation>
    </message>
    <message>
        <source>File C&amp;onditions</source>
        <translation>Da&amp;teibedingungen</translation>
    </message>
    <message>
        <source>F&amp;ilters</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Starten</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;topp</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Über …</translation>
    </message>
    <message>
        <source>&amp;Open selected...</source>
        <translation>&amp;Auswahl öffnen …</translation>
    </message>
    <message>
        <source>Open selected &amp;with...</source>
        <translation>Auswahl öffnen &amp;mit …</translation>
    </message>
    <message>
        <source>Open &amp;folder...</source>
        <translation>&amp;Ordner öffnen …</translation>
    </message>
    <message>
        <source>File P&amp;roperties...</source>
        <translation>&amp;Dateieigenschaften …</translation>
    </message>
    <message>
        <source>Re&amp;gister ShellHook</source>
        <translation>ShellHook &amp;registrieren</translation>
    </message>
    <message>
        <source>&amp;Unregister ShellHook</source>
        <translation>ShellHook a&amp;bmelden</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Das Fenster schließen</translation>
    </message>
    <message>
        <source>&amp;Save Search....</source>
        <translation>Suche &amp;speichern …</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Aus&amp;schneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Sear&amp;ch</source>
        <translation>&amp;Suche</translation>
    </message>
    <message>
        <source>Whole wo&amp;rds</source>
        <translation>&amp;Ganze Wörter</translation>
    </message>
    <message>
        <source>C&amp;ase Sensitive</source>
        <translation>Sch&amp;reibweise beachten</translation>
    </message>
    <message>
        <source>Match an&amp;y</source>
        <translation>&amp;Eines der Wörter</translation>
    </message>
    <message>
        <source>Match a&amp;ll</source>
        <translation>Alle W&amp;örter</translation>
    </message>
    <message>
        <source>Match E&amp;xactly</source>
        <translation>Ge&amp;naue Wortfolge</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>The search thread could not be started: %1</source>
        <translation>Der Suchthread konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>&amp;Instant search</source>
        <translation>&amp;Sofortsuche</translation>
    </message>
    <message>
        <source>Filter an index of your files as you type the mask</source>
        <translation>Einen Index Ihrer Dateien filtern, während Sie die Maske eingeben</translation>
    </message>
    <message>
        <source>&amp;Index Settings...</source>
        <translation>&amp;Index-Einstellungen …</translation>
    </message>
    <message>
        <source>Choose the folders the instant search indexes</source>
        <translation>Die Ordner wählen, die die Sofortsuche indiziert</translation>
    </message>
    <message>
        <source>The index does not cover %1</source>
        <translation>Der Index umfasst %1 nicht</translation>
    </message>
    <message>
        <source>The index cannot be used: %1</source>
        <translation>Der Index kann nicht verwendet werden: %1</translation>
    </message>
    <message>
        <source>Bringing the index of your files up to date...</source>
        <translation>Der Index Ihrer Dateien wird auf den neuesten Stand gebracht …</translation>
    </message>
    <message>
        <source>Index of %1 names, up to date at %2</source>
        <translation>Index mit %1 Namen, auf dem Stand von %2</translation>
    </message>
    <message>
        <source>no live updates: %1</source>
        <translation>keine laufende Aktualisierung: %1</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit of %1 watched folders is reached</source>
        <translation>laufende Aktualisierung unvollständig: die Systemgrenze von %1 überwachten Ordnern ist erreicht</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit on watched folders is reached</source>
        <translation>laufende Aktualisierung unvollständig: die Systemgrenze für überwachte Ordner ist erreicht</translation>
    </message>
    <message>
        <source>live updates partial: changes came too fast to follow, so the index was read again</source>
        <translation>laufende Aktualisierung unvollständig: Änderungen kamen zu schnell, daher wurde der Index neu eingelesen</translation>
    </message>
</context>
</TS>
