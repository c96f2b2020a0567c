<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>Accessibility</name>
    <message>
        <source>Search criteria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file mask: * any run of characters, ? one character, letters in any case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder to search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search the folders below the folder as well</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words to find inside the files; words in double quotes count as one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find the words only as whole words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letter case must match the words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file matches when any of the words occurs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file matches when all of the words occur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file matches when the whole text occurs as one phrase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File conditions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One condition a row: the date or size, how it compares, and the value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Condition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size in KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Combination of the conditions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whether a file must meet any condition or all of them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a row for a condition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the current row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove every condition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The files found with their folder, size and dates; Enter opens the selected file, the Menu key shows its menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search animation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moves while a search runs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entries examined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Megabytes found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview of the hits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The lines of the selected file that hold the words</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>(Empty)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mirsek::ErrorBox</name>
    <message>
        <source>The folder %1 does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot find the working folder for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length of text to be found must be 255 characters or less</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A folder to skip is given by its name, without &quot;/&quot;: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The regular expression is not valid: %1 (at position %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The words cannot be prepared: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program was given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; was not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started in %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The application &quot;%1&quot; is not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop entry of &quot;%1&quot; has an Exec line that cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file was given to &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not apply to the selected files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Exec line of %1 cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Exec line of %1 names no program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not choose an application for &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not show the folder of &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not show the properties of &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No application is selected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No application is registered to open &quot;%1&quot; (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing on this desktop could open &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be moved to the trash: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file name cannot be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be used as a file name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file name cannot contain &quot;/&quot;: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file name cannot contain a NUL character.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to save the search to %1: it is not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to save the search to %1: the file could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to save the search to %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error creating system registry entry %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The registry key %1 could not be removed: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A call to an OS function failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Error.  Code: %1.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type the command to open the file with.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be started: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The search ended on an error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing on this desktop could show &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mirsek::ItemMenu</name>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other &amp;Application...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy &amp;Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rena&amp;me...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Containing &amp;Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;roperties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &amp;With</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Common Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mo&amp;ve to Trash</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mirsek::Preview</name>
    <message>
        <source>This is a folder now, not a file: nothing to show.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a FIFO now, not a file: nothing to show.</source>
        <extracomment>A FIFO: a named pipe</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a socket now, not a file: nothing to show.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a device now, not a file: nothing to show.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is not a regular file now: nothing to show.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now in its first %L2 MB.</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 how many megabytes of it were searched</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>No hits in the member now in its first %L1 MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hits in the member now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hits in the file now in its first %L1 MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hits in the file now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now in its first %L1 MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now in its first %L1 MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A binary member: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the member&apos;s start in bytes, %2 the same in hexadecimal</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A binary file: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the start of the file&apos;s text in bytes, %2 the same in hexadecimal</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: the first hit is at offset %L2 (0x%3).</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 the hit&apos;s offset from its start, %3 the same in hexadecimal</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>more… (further hits after line %L1)</source>
        <extracomment>%L1 is the number of the last line shown</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The member is encrypted: nothing of it can be shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is encrypted: nothing of it can be shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The member was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The member is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The member can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The member is no longer in its archive: nothing to show.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The member is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A binary member.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A binary file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letters beyond A to Z are marked only as typed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The member changed while it was read: nothing to show.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file changed while it was read: nothing to show.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more… (the member was searched up to %L1 MB)</source>
        <extracomment>%L1 is a number of megabytes</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archive is gone: it no longer exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is gone: it no longer exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archive can&apos;t be read: %1.</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The file has changed since the search: %L1 bytes then, %L2 now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes when it was found, %L2 its size now</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The file can&apos;t be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file shrank while it was read: nothing to show.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB of %L2 MB)</source>
        <extracomment>%L1 and %L2 are numbers of megabytes: how far the file was searched, and its size</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mirsek::TConditionsPage</name>
    <message>
        <source>Creation date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last access date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modification date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size (KB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>equals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not equals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is greater than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is smaller than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Condition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match any (OR)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match all (AND)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mirsek::TFiltersPage</name>
    <message>
        <source>More file masks, separated by &quot;;&quot;: a name is listed when it matches the General mask or one of these</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder names or masks, separated by &quot;;&quot;, that the search neither enters nor counts, e.g. .git;node_modules;build</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also &amp;masks:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;kip folders:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words are a regular e&amp;xpression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The words are one regular expression (RE2); ^ and $ match at every line, as in grep -E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match &amp;Unicode letters regardless of case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without Case Sensitive, letters beyond a to z match in either case as well</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search inside compressed files and &amp;archives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compressed files (gzip, bzip2, xz, zstd, lz4) are searched decompressed, and the files in zip, tar, 7z, cpio, ar and ISO archives like files of their own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search inside &amp;documents (PDF, OpenDocument, Office)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text of PDF, OpenDocument and Office files is searched as a reader sees it</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mirsek::TOpenWithDialog</name>
    <message>
        <source>Open With</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No application is registered for %1 (%2). Choose one, or type a command:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the program to open &quot;%1&quot; with:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Command:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A program and its options; the file comes last</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run in a &amp;terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a program</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mirsek::TPreviewPane</name>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file can&apos;t be shown: %1</source>
        <extracomment>%1 is the reason, as the system gives it</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mirsek::TPropertiesDialog</name>
    <message numerus="yes">
        <source>%L1 bytes</source>
        <extracomment>%L1 is the size in bytes</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Properties of %1</source>
        <extracomment>%1 is the file&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Broken link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link target:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accessed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Created:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not recorded by the file system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permissions:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mirsek::TResultModel</name>
    <message>
        <source>Filename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date last modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date last accessed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date created</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmAbout</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright © the Mirsek developers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“Find the file, then the word in it.”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free software under the MIT License.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmIndexSettings</name>
    <message>
        <source>Index Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Folders to index:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count &amp;hidden entries (names beginning with a dot)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other file systems are left out unless they are named here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Leave out these folders (names or masks, separated by ;):</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmMain</name>
    <message>
        <source>Start Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear the current screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What is this about?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open a file with the default viewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the program to open selection with...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the folder of current selected item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show properties of selected file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registers the Mirsek ShellHook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unregisters Mirsek Shell services</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search for:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File&amp;mask:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fol&amp;ders:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search &amp;subfolders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Words:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-- PAUSED --</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the hits of the selected file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the list as a table for a spreadsheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the selected file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab-separated values (*.tsv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comma-separated values (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File C&amp;onditions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;ilters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open selected...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open selected &amp;with...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &amp;folder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File P&amp;roperties...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;gister ShellHook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Unregister ShellHook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Search....</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sear&amp;ch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole wo&amp;rds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;ase Sensitive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match an&amp;y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match a&amp;ll</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match E&amp;xactly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The search thread could not be started: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Instant search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter an index of your files as you type the mask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Index Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the folders the instant search indexes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The index does not cover %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The index cannot be used: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bringing the index of your files up to date...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index of %1 names, up to date at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no live updates: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit of %1 watched folders is reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit on watched folders is reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>live updates partial: changes came too fast to follow, so the index was read again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
