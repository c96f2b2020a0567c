<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Accessibility</name>
    <message>
        <source>Search criteria</source>
        <translation>Criterios de búsqueda</translation>
    </message>
    <message>
        <source>The file mask: * any run of characters, ? one character, letters in any case</source>
        <translation>La máscara de archivo: * cualquier serie de caracteres, ? un carácter, letras sin distinguir mayúsculas</translation>
    </message>
    <message>
        <source>The folder to search</source>
        <translation>La carpeta en la que buscar</translation>
    </message>
    <message>
        <source>Search the folders below the folder as well</source>
        <translation>Buscar también en las carpetas que hay debajo de la carpeta</translation>
    </message>
    <message>
        <source>Words to find inside the files; words in double quotes count as one</source>
        <translation>Palabras que buscar dentro de los archivos; las palabras entre comillas dobles cuentan como una</translation>
    </message>
    <message>
        <source>Find the words only as whole words</source>
        <translation>Encontrar las palabras solo como palabras completas</translation>
    </message>
    <message>
        <source>Letter case must match the words</source>
        <translation>Las mayúsculas y minúsculas deben coincidir con las palabras</translation>
    </message>
    <message>
        <source>A file matches when any of the words occurs</source>
        <translation>Un archivo coincide cuando aparece cualquiera de las palabras</translation>
    </message>
    <message>
        <source>A file matches when all of the words occur</source>
        <translation>Un archivo coincide cuando aparecen todas las palabras</translation>
    </message>
    <message>
        <source>A file matches when the whole text occurs as one phrase</source>
        <translation>Un archivo coincide cuando aparece el texto completo como una frase</translation>
    </message>
    <message>
        <source>File conditions</source>
        <translation>Condiciones de archivo</translation>
    </message>
    <message>
        <source>One condition a row: the date or size, how it compares, and the value</source>
        <translation>Una condición por fila: la fecha o el tamaño, cómo se compara y el valor</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Condición</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Comparación</translation>
    </message>
    <message>
        <source>Size in KB</source>
        <translation>Tamaño en KB</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Condiciones</translation>
    </message>
    <message>
        <source>Combination of the conditions</source>
        <translation>Combinación de las condiciones</translation>
    </message>
    <message>
        <source>Whether a file must meet any condition or all of them</source>
        <translation>Si un archivo debe cumplir cualquier condición o todas</translation>
    </message>
    <message>
        <source>Add a row for a condition</source>
        <translation>Añadir una fila para una condición</translation>
    </message>
    <message>
        <source>Remove the current row</source>
        <translation>Quitar la fila actual</translation>
    </message>
    <message>
        <source>Remove every condition</source>
        <translation>Quitar todas las condiciones</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Resultados de la búsqueda</translation>
    </message>
    <message>
        <source>The files found with their folder, size and dates; Enter opens the selected file, the Menu key shows its menu</source>
        <translation>Los archivos encontrados con su carpeta, tamaño y fechas; Intro abre el archivo seleccionado, la tecla Menú muestra su menú</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barra de herramientas</translation>
    </message>
    <message>
        <source>Search animation</source>
        <translation>Animación de búsqueda</translation>
    </message>
    <message>
        <source>Moves while a search runs</source>
        <translation>Se mueve mientras hay una búsqueda en curso</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Entries examined</source>
        <translation>Entradas examinadas</translation>
    </message>
    <message>
        <source>Files found</source>
        <translation>Archivos encontrados</translation>
    </message>
    <message>
        <source>Megabytes found</source>
        <translation>Megabytes encontrados</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Preview of the hits</source>
        <translation>Vista previa de las coincidencias</translation>
    </message>
    <message>
        <source>The lines of the selected file that hold the words</source>
        <translation>Las líneas del archivo seleccionado que contienen las palabras</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>(Empty)</source>
        <translation>(Vacío)</translation>
    </message>
</context>
<context>
    <name>mirsek::ErrorBox</name>
    <message>
        <source>The folder %1 does not exist</source>
        <translation>La carpeta %1 no existe</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>No se puede leer la carpeta %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 no es una carpeta</translation>
    </message>
    <message>
        <source>Cannot find the working folder for %1</source>
        <translation>No se encuentra la carpeta de trabajo para %1</translation>
    </message>
    <message>
        <source>Length of text to be found must be 255 characters or less</source>
        <translation>El texto que buscar debe tener 255 caracteres o menos</translation>
    </message>
    <message>
        <source>A folder to skip is given by its name, without &quot;/&quot;: %1</source>
        <translation>Una carpeta que omitir se indica por su nombre, sin «/»: %1</translation>
    </message>
    <message>
        <source>The regular expression is not valid: %1 (at position %2)</source>
        <translation>La expresión regular no es válida: %1 (en la posición %2)</translation>
    </message>
    <message>
        <source>The words cannot be prepared: %1</source>
        <translation>No se pueden preparar las palabras: %1</translation>
    </message>
    <message>
        <source>No program was given.</source>
        <translation>No se indicó ningún programa.</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; was not found.</source>
        <translation>No se encontró el programa «%1».</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started in %2: %3</source>
        <translation>No se pudo iniciar «%1» en %2: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started: %2</source>
        <translation>No se pudo iniciar «%1»: %2</translation>
    </message>
    <message>
        <source>The application &quot;%1&quot; is not installed.</source>
        <translation>La aplicación «%1» no está instalada.</translation>
    </message>
    <message>
        <source>The desktop entry of &quot;%1&quot; has an Exec line that cannot be read.</source>
        <translation>La entrada de escritorio de «%1» tiene una línea Exec que no se puede leer.</translation>
    </message>
    <message>
        <source>No file was given to &quot;%1&quot;.</source>
        <translation>No se entregó ningún archivo a «%1».</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not apply to the selected files.</source>
        <translation>«%1» no se aplica a los archivos seleccionados.</translation>
    </message>
    <message>
        <source>The Exec line of %1 cannot be read.</source>
        <translation>La línea Exec de %1 no se puede leer.</translation>
    </message>
    <message>
        <source>The Exec line of %1 names no program.</source>
        <translation>La línea Exec de %1 no indica ningún programa.</translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;.</source>
        <translation>No se pudo abrir «%1».</translation>
    </message>
    <message>
        <source>Could not choose an application for &quot;%1&quot;.</source>
        <translation>No se pudo elegir una aplicación para «%1».</translation>
    </message>
    <message>
        <source>Could not show the folder of &quot;%1&quot;.</source>
        <translation>No se pudo mostrar la carpeta de «%1».</translation>
    </message>
    <message>
        <source>Could not show the properties of &quot;%1&quot;.</source>
        <translation>No se pudieron mostrar las propiedades de «%1».</translation>
    </message>
    <message>
        <source>No application is selected.</source>
        <translation>No hay ninguna aplicación seleccionada.</translation>
    </message>
    <message>
        <source>No application is registered to open &quot;%1&quot; (%2).</source>
        <translation>No hay ninguna aplicación registrada para abrir «%1» (%2).</translation>
    </message>
    <message>
        <source>Nothing on this desktop could open &quot;%1&quot;.</source>
        <translation>Nada en este escritorio pudo abrir «%1».</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be moved to the trash: %2</source>
        <translation>No se pudo mover «%1» a la papelera: %2</translation>
    </message>
    <message>
        <source>A file name cannot be empty.</source>
        <translation>Un nombre de archivo no puede estar vacío.</translation>
    </message>
    <message>
        <source>%1 cannot be used as a file name.</source>
        <translation>%1 no se puede usar como nombre de archivo.</translation>
    </message>
    <message>
        <source>A file name cannot contain &quot;/&quot;: %1.</source>
        <translation>Un nombre de archivo no puede contener «/»: %1.</translation>
    </message>
    <message>
        <source>A file name cannot contain a NUL character.</source>
        <translation>Un nombre de archivo no puede contener un carácter NUL.</translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2: %3.</source>
        <translation>No se puede renombrar %1 a %2: %3.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: it is not a regular file.</source>
        <translation>No se puede guardar la búsqueda en %1: no es un archivo normal.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: the file could not be written.</source>
        <translation>No se puede guardar la búsqueda en %1: no se pudo escribir el archivo.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: %2.</source>
        <translation>No se puede guardar la búsqueda en %1: %2.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>No se puede escribir en %1</translation>
    </message>
    <message>
        <source>Error creating system registry entry %1: %2</source>
        <translation>Error al crear la entrada del registro del sistema %1: %2</translation>
    </message>
    <message>
        <source>The registry key %1 could not be removed: %2</source>
        <translation>No se pudo quitar la clave del registro %1: %2</translation>
    </message>
    <message>
        <source>A call to an OS function failed</source>
        <translation>Falló una llamada a una función del sistema operativo</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Error desconocido</translation>
    </message>
    <message>
        <source>System Error.  Code: %1.
%2</source>
        <translation>Error del sistema. Código: %1.
%2</translation>
    </message>
    <message>
        <source>Type the command to open the file with.</source>
        <translation>Escriba la orden con la que abrir el archivo.</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be read: %2</source>
        <translation>La orden «%1» no se puede leer: %2</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be started: %2</source>
        <translation>La orden «%1» no se puede iniciar: %2</translation>
    </message>
    <message>
        <source>The search ended on an error</source>
        <translation>La búsqueda terminó con un error</translation>
    </message>
    <message>
        <source>Nothing on this desktop could show &quot;%1&quot;.</source>
        <translation>Nada en este escritorio pudo mostrar «%1».</translation>
    </message>
</context>
<context>
    <name>mirsek::ItemMenu</name>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Abrir</translation>
    </message>
    <message>
        <source>Other &amp;Application...</source>
        <translation>Otra &amp;aplicación…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Co&amp;piar</translation>
    </message>
    <message>
        <source>Copy &amp;Location</source>
        <translation>Copiar &amp;ubicación</translation>
    </message>
    <message>
        <source>Rena&amp;me...</source>
        <translation>&amp;Renombrar…</translation>
    </message>
    <message>
        <source>Open Containing &amp;Folder</source>
        <translation>Abrir la &amp;carpeta contenedora</translation>
    </message>
    <message>
        <source>P&amp;roperties</source>
        <translation>Pr&amp;opiedades</translation>
    </message>
    <message>
        <source>Open &amp;With</source>
        <translation>Abrir co&amp;n</translation>
    </message>
    <message>
        <source>No Common Application</source>
        <translation>Ninguna aplicación común</translation>
    </message>
    <message>
        <source>Mo&amp;ve to Trash</source>
        <translation>Mover a la pape&amp;lera</translation>
    </message>
</context>
<context>
    <name>mirsek::Preview</name>
    <message>
        <source>This is a folder now, not a file: nothing to show.</source>
        <translation>Ahora es una carpeta, no un archivo: nada que mostrar.</translation>
    </message>
    <message>
        <source>This is a FIFO now, not a file: nothing to show.</source>
        <extracomment>A FIFO: a named pipe</extracomment>
        <translation>Ahora es un FIFO, no un archivo: nada que mostrar.</translation>
    </message>
    <message>
        <source>This is a socket now, not a file: nothing to show.</source>
        <translation>Ahora es un socket, no un archivo: nada que mostrar.</translation>
    </message>
    <message>
        <source>This is a device now, not a file: nothing to show.</source>
        <translation>Ahora es un dispositivo, no un archivo: nada que mostrar.</translation>
    </message>
    <message>
        <source>This is not a regular file now: nothing to show.</source>
        <translation>Ya no es un archivo normal: nada que mostrar.</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now in its first %L2 MB.</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 how many megabytes of it were searched</extracomment>
        <translation>
            <numerusform>Un archivo binario de %L1 byte: ahora no hay coincidencias en sus primeros %L2 MB.</numerusform>
            <numerusform>Un archivo binario de %L1 bytes: ahora no hay coincidencias en sus primeros %L2 MB.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>Un archivo binario de %L1 byte: ahora no hay coincidencias en el archivo.</numerusform>
            <numerusform>Un archivo binario de %L1 bytes: ahora no hay coincidencias en el archivo.</numerusform>
        </translation>
    </message>
    <message>
        <source>No hits in the member now in its first %L1 MB.</source>
        <translation>Ahora no hay coincidencias en los primeros %L1 MB del archivo del paquete.</translation>
    </message>
    <message>
        <source>No hits in the member now.</source>
        <translation>Ahora no hay coincidencias en el archivo del paquete.</translation>
    </message>
    <message>
        <source>No hits in the file now in its first %L1 MB.</source>
        <translation>Ahora no hay coincidencias en los primeros %L1 MB del archivo.</translation>
    </message>
    <message>
        <source>No hits in the file now.</source>
        <translation>Ahora no hay coincidencias en el archivo.</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now in its first %L1 MB.</source>
        <translation>Un archivo binario del paquete: ahora no hay coincidencias en sus primeros %L1 MB.</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now.</source>
        <translation>Un archivo binario del paquete: ahora no hay coincidencias en él.</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now in its first %L1 MB.</source>
        <translation>Un archivo binario: ahora no hay coincidencias en sus primeros %L1 MB.</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now.</source>
        <translation>Un archivo binario: ahora no hay coincidencias en el archivo.</translation>
    </message>
    <message>
        <source>A binary member: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the member&apos;s start in bytes, %2 the same in hexadecimal</extracomment>
        <translation>Un archivo binario del paquete: la primera coincidencia está en la posición %L1 (0x%2).</translation>
    </message>
    <message>
        <source>A binary file: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the start of the file&apos;s text in bytes, %2 the same in hexadecimal</extracomment>
        <translation>Un archivo binario: la primera coincidencia está en la posición %L1 (0x%2).</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: the first hit is at offset %L2 (0x%3).</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 the hit&apos;s offset from its start, %3 the same in hexadecimal</extracomment>
        <translation>
            <numerusform>Un archivo binario de %L1 byte: la primera coincidencia está en la posición %L2 (0x%3).</numerusform>
            <numerusform>Un archivo binario de %L1 bytes: la primera coincidencia está en la posición %L2 (0x%3).</numerusform>
        </translation>
    </message>
    <message>
        <source>more… (further hits after line %L1)</source>
        <extracomment>%L1 is the number of the last line shown</extracomment>
        <translation>más… (más coincidencias después de la línea %L1)</translation>
    </message>
    <message>
        <source>more…</source>
        <translation>más…</translation>
    </message>
    <message>
        <source>The member is encrypted: nothing of it can be shown.</source>
        <translation>El archivo del paquete está cifrado: no se puede mostrar nada de él.</translation>
    </message>
    <message>
        <source>The file is encrypted: nothing of it can be shown.</source>
        <translation>El archivo está cifrado: no se puede mostrar nada de él.</translation>
    </message>
    <message>
        <source>The member was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>El archivo del paquete solo se leyó hasta el límite contra bombas de descompresión (%1).</translation>
    </message>
    <message>
        <source>The file was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>El archivo solo se leyó hasta el límite contra bombas de descompresión (%1).</translation>
    </message>
    <message>
        <source>The member is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>El archivo del paquete está dañado: se leyó hasta la parte dañada (%1).</translation>
    </message>
    <message>
        <source>The file is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>El archivo está dañado: se leyó hasta la parte dañada (%1).</translation>
    </message>
    <message>
        <source>The member can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>El archivo del paquete no se puede leer: %1.</translation>
    </message>
    <message>
        <source>The file can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>El archivo no se puede leer: %1.</translation>
    </message>
    <message>
        <source>The member is no longer in its archive: nothing to show.</source>
        <translation>El archivo ya no está en su paquete: nada que mostrar.</translation>
    </message>
    <message>
        <source>The member is empty.</source>
        <translation>El archivo del paquete está vacío.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>El archivo está vacío.</translation>
    </message>
    <message>
        <source>A binary member.</source>
        <translation>Un archivo binario del paquete.</translation>
    </message>
    <message>
        <source>A binary file.</source>
        <translation>Un archivo binario.</translation>
    </message>
    <message>
        <source>Letters beyond A to Z are marked only as typed.</source>
        <translation>Las letras fuera de la A a la Z solo se marcan tal como se escribieron.</translation>
    </message>
    <message>
        <source>The member changed while it was read: nothing to show.</source>
        <translation>El archivo del paquete cambió mientras se leía: nada que mostrar.</translation>
    </message>
    <message>
        <source>The file changed while it was read: nothing to show.</source>
        <translation>El archivo cambió mientras se leía: nada que mostrar.</translation>
    </message>
    <message>
        <source>more… (the member was searched up to %L1 MB)</source>
        <extracomment>%L1 is a number of megabytes</extracomment>
        <translation>más… (el archivo del paquete se buscó hasta %L1 MB)</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB)</source>
        <translation>más… (el archivo se buscó hasta %L1 MB)</translation>
    </message>
    <message>
        <source>The archive is gone: it no longer exists.</source>
        <translation>El paquete ya no está: ha dejado de existir.</translation>
    </message>
    <message>
        <source>The file is gone: it no longer exists.</source>
        <translation>El archivo ya no está: ha dejado de existir.</translation>
    </message>
    <message>
        <source>The archive can&apos;t be read: %1.</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>El paquete no se puede leer: %1.</translation>
    </message>
    <message numerus="yes">
        <source>The file has changed since the search: %L1 bytes then, %L2 now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes when it was found, %L2 its size now</extracomment>
        <translation>
            <numerusform>El archivo ha cambiado desde la búsqueda: entonces %L1 byte, ahora %L2.</numerusform>
            <numerusform>El archivo ha cambiado desde la búsqueda: entonces %L1 bytes, ahora %L2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>Un archivo binario de %L1 byte.</numerusform>
            <numerusform>Un archivo binario de %L1 bytes.</numerusform>
        </translation>
    </message>
    <message>
        <source>The file can&apos;t be read.</source>
        <translation>El archivo no se puede leer.</translation>
    </message>
    <message>
        <source>The file shrank while it was read: nothing to show.</source>
        <translation>El archivo se redujo mientras se leía: nada que mostrar.</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB of %L2 MB)</source>
        <extracomment>%L1 and %L2 are numbers of megabytes: how far the file was searched, and its size</extracomment>
        <translation>más… (el archivo se buscó hasta %L1 MB de %L2 MB)</translation>
    </message>
</context>
<context>
    <name>mirsek::TConditionsPage</name>
    <message>
        <source>Creation date</source>
        <translation>Fecha de creación</translation>
    </message>
    <message>
        <source>Last access date</source>
        <translation>Fecha del último acceso</translation>
    </message>
    <message>
        <source>Modification date</source>
        <translation>Fecha de modificación</translation>
    </message>
    <message>
        <source>Size (KB)</source>
        <translation>Tamaño (KB)</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>igual a</translation>
    </message>
    <message>
        <source>not equals</source>
        <translation>distinto de</translation>
    </message>
    <message>
        <source>is greater than</source>
        <translation>mayor que</translation>
    </message>
    <message>
        <source>is smaller than</source>
        <translation>menor que</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Condición</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Operador</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Match any (OR)</source>
        <translation>Cumplir alguna (O)</translation>
    </message>
    <message>
        <source>Match all (AND)</source>
        <translation>Cumplir todas (Y)</translation>
    </message>
    <message>
        <source>&amp;Add Row</source>
        <translation>Aña&amp;dir fila</translation>
    </message>
    <message>
        <source>&amp;Remove row</source>
        <translation>&amp;Quitar fila</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Borrar todo</translation>
    </message>
</context>
<context>
    <name>mirsek::TFiltersPage</name>
    <message>
        <source>More file masks, separated by &quot;;&quot;: a name is listed when it matches the General mask or one of these</source>
        <translation>Más máscaras de archivo, separadas por «;»: un nombre aparece cuando coincide con la máscara de la pestaña General o con una de estas</translation>
    </message>
    <message>
        <source>Folder names or masks, separated by &quot;;&quot;, that the search neither enters nor counts, e.g. .git;node_modules;build</source>
        <translation>Nombres o máscaras de carpetas, separados por «;», en los que la búsqueda no entra ni cuenta, p. ej. .git;node_modules;build</translation>
    </message>
    <message>
        <source>Also &amp;masks:</source>
        <translation>&amp;Otras máscaras:</translation>
    </message>
    <message>
        <source>S&amp;kip folders:</source>
        <translation>Carpetas que o&amp;mitir:</translation>
    </message>
    <message>
        <source>Words are a regular e&amp;xpression</source>
        <translation>Las palabras son una e&amp;xpresión regular</translation>
    </message>
    <message>
        <source>The words are one regular expression (RE2); ^ and $ match at every line, as in grep -E</source>
        <translation>Las palabras son una expresión regular (RE2); ^ y $ coinciden en cada línea, como en grep -E</translation>
    </message>
    <message>
        <source>Match &amp;Unicode letters regardless of case</source>
        <translation>Letras &amp;Unicode sin distinguir mayúsculas</translation>
    </message>
    <message>
        <source>Without Case Sensitive, letters beyond a to z match in either case as well</source>
        <translation>Sin «Distinguir mayúsculas», las letras más allá de la a a la z coinciden también en ambas formas</translation>
    </message>
    <message>
        <source>Search inside compressed files and &amp;archives</source>
        <translation>Buscar dentro de archivos comprimidos y &amp;paquetes</translation>
    </message>
    <message>
        <source>Compressed files (gzip, bzip2, xz, zstd, lz4) are searched decompressed, and the files in zip, tar, 7z, cpio, ar and ISO archives like files of their own</source>
        <translation>Los archivos comprimidos (gzip, bzip2, xz, zstd, lz4) se buscan descomprimidos, y los archivos de los paquetes zip, tar, 7z, cpio, ar e ISO como archivos propios</translation>
    </message>
    <message>
        <source>Search inside &amp;documents (PDF, OpenDocument, Office)</source>
        <translation>Buscar dentro de &amp;documentos (PDF, OpenDocument, Office)</translation>
    </message>
    <message>
        <source>The text of PDF, OpenDocument and Office files is searched as a reader sees it</source>
        <translation>El texto de los archivos PDF, OpenDocument y Office se busca tal como lo ve un lector</translation>
    </message>
</context>
<context>
    <name>mirsek::TOpenWithDialog</name>
    <message>
        <source>Open With</source>
        <translation>Abrir con</translation>
    </message>
    <message>
        <source>No application is registered for %1 (%2). Choose one, or type a command:</source>
        <translation>No hay ninguna aplicación registrada para %1 (%2). Elija una o escriba una orden:</translation>
    </message>
    <message>
        <source>Choose the program to open &quot;%1&quot; with:</source>
        <translation>Elija el programa con el que abrir «%1»:</translation>
    </message>
    <message>
        <source>&amp;Command:</source>
        <translation>&amp;Orden:</translation>
    </message>
    <message>
        <source>A program and its options; the file comes last</source>
        <translation>Un programa y sus opciones; el archivo va al final</translation>
    </message>
    <message>
        <source>Run in a &amp;terminal</source>
        <translation>Ejecutar en un &amp;terminal</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Otro…</translation>
    </message>
    <message>
        <source>Choose a program</source>
        <translation>Elegir un programa</translation>
    </message>
</context>
<context>
    <name>mirsek::TPreviewPane</name>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>The file can&apos;t be shown: %1</source>
        <extracomment>%1 is the reason, as the system gives it</extracomment>
        <translation>No se puede mostrar el archivo: %1</translation>
    </message>
</context>
<context>
    <name>mirsek::TPropertiesDialog</name>
    <message numerus="yes">
        <source>%L1 bytes</source>
        <extracomment>%L1 is the size in bytes</extracomment>
        <translation>
            <numerusform>%L1 byte</numerusform>
            <numerusform>%L1 bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>Properties of %1</source>
        <extracomment>%1 is the file&apos;s name</extracomment>
        <translation>Propiedades de %1</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nombre:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Carpeta:</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Error:</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>No se pudo leer el archivo: %1</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Tipo:</translation>
    </message>
    <message>
        <source>Broken link</source>
        <translation>Enlace roto</translation>
    </message>
    <message>
        <source>Link target:</source>
        <translation>Destino del enlace:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Tamaño:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Modificado:</translation>
    </message>
    <message>
        <source>Accessed:</source>
        <translation>Último acceso:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Creado:</translation>
    </message>
    <message>
        <source>Not recorded by the file system</source>
        <translation>No registrado por el sistema de archivos</translation>
    </message>
    <message>
        <source>Permissions:</source>
        <translation>Permisos:</translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation>Propietario:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Grupo:</translation>
    </message>
</context>
<context>
    <name>mirsek::TResultModel</name>
    <message>
        <source>Filename</source>
        <translation>Nombre de archivo</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Date last modified</source>
        <translation>Modificado</translation>
    </message>
    <message>
        <source>Date last accessed</source>
        <translation>Acceso</translation>
    </message>
    <message>
        <source>Date created</source>
        <translation>Creado</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmAbout</name>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Copyright © the Mirsek developers.</source>
        <translation>Copyright © los desarrolladores de Mirsek.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>“Find the file, then the word in it.”</source>
        <translation>«Encuentra el archivo y luego la palabra que contiene.»</translation>
    </message>
    <message>
        <source>Free software under the MIT License.</source>
        <translation>Software libre bajo la licencia MIT.</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmIndexSettings</name>
    <message>
        <source>Index Settings</source>
        <translation>Configuración del índice</translation>
    </message>
    <message>
        <source>&amp;Folders to index:</source>
        <translation>&amp;Carpetas que indexar:</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Añadir…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Quitar</translation>
    </message>
    <message>
        <source>Count &amp;hidden entries (names beginning with a dot)</source>
        <translation>Contar las entradas &amp;ocultas (nombres que empiezan por un punto)</translation>
    </message>
    <message>
        <source>Other file systems are left out unless they are named here.</source>
        <translation>Los demás sistemas de archivos se dejan fuera salvo que se nombren aquí.</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>Seleccione una carpeta:</translation>
    </message>
    <message>
        <source>&amp;Leave out these folders (names or masks, separated by ;):</source>
        <translation>&amp;Dejar fuera estas carpetas (nombres o máscaras, separados por ;):</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmMain</name>
    <message>
        <source>Start Search</source>
        <translation>Iniciar la búsqueda</translation>
    </message>
    <message>
        <source>Pause search</source>
        <translation>Pausar la búsqueda</translation>
    </message>
    <message>
        <source>Clear the current screen</source>
        <translation>Limpiar la pantalla actual</translation>
    </message>
    <message>
        <source>What is this about?</source>
        <translation>¿De qué trata esto?</translation>
    </message>
    <message>
        <source>Open a file with the default viewer</source>
        <translation>Abrir un archivo con el visor predeterminado</translation>
    </message>
    <message>
        <source>Choose the program to open selection with...</source>
        <translation>Elegir el programa con el que abrir la selección…</translation>
    </message>
    <message>
        <source>Opens the folder of current selected item</source>
        <translation>Abre la carpeta del elemento seleccionado</translation>
    </message>
    <message>
        <source>Show properties of selected file</source>
        <translation>Mostrar las propiedades del archivo seleccionado</translation>
    </message>
    <message>
        <source>Registers the Mirsek ShellHook</source>
        <translation>Registra el ShellHook de Mirsek</translation>
    </message>
    <message>
        <source>Unregisters Mirsek Shell services</source>
        <translation>Anula el registro de los servicios de shell de Mirsek</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barra de herramientas</translation>
    </message>
    <message>
        <source>Search for:</source>
        <translation>Buscar:</translation>
    </message>
    <message>
        <source>File&amp;mask:</source>
        <translation>&amp;Máscara:</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>Seleccione una carpeta:</translation>
    </message>
    <message>
        <source>Fol&amp;ders:</source>
        <translation>&amp;Carpetas:</translation>
    </message>
    <message>
        <source>Search &amp;subfolders</source>
        <translation>Buscar en &amp;subcarpetas</translation>
    </message>
    <message>
        <source>&amp;Words:</source>
        <translation>&amp;Palabras:</translation>
    </message>
    <message>
        <source>-- PAUSED --</source>
        <translation>-- EN PAUSA --</translation>
    </message>
    <message>
        <source>Show the hits of the selected file</source>
        <translation>Mostrar las coincidencias del archivo seleccionado</translation>
    </message>
    <message>
        <source>Save the list as a table for a spreadsheet</source>
        <translation>Guardar la lista como tabla para una hoja de cálculo</translation>
    </message>
    <message>
        <source>Copy the selected file</source>
        <translation>Copiar el archivo seleccionado</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>Tab-separated values (*.tsv)</source>
        <translation>Valores separados por tabuladores (*.tsv)</translation>
    </message>
    <message>
        <source>Comma-separated values (*.csv)</source>
        <translation>Valores separados por comas (*.csv)</translation>
    </message>
    <message>
        <source>Save Search</source>
        <translation>Guardar la búsqueda</translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation>&amp;General</translation>
    </message>
    <message>
        <source>File C&amp;onditions</source>
        <translation>Co&amp;ndiciones de archivo</translation>
    </message>
    <message>
        <source>F&amp;ilters</source>
        <translation>&amp;Filtros</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Iniciar</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Detener</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pausa</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Limpiar</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Acerca de…</translation>
    </message>
    <message>
        <source>&amp;Open selected...</source>
        <translation>&amp;Abrir la selección…</translation>
    </message>
    <message>
        <source>Open selected &amp;with...</source>
        <translation>Abrir la selección co&amp;n…</translation>
    </message>
    <message>
        <source>Open &amp;folder...</source>
        <translation>Abrir la &amp;carpeta…</translation>
    </message>
    <message>
        <source>File P&amp;roperties...</source>
        <translation>Pr&amp;opiedades del archivo…</translation>
    </message>
    <message>
        <source>Re&amp;gister ShellHook</source>
        <translation>&amp;Registrar ShellHook</translation>
    </message>
    <message>
        <source>&amp;Unregister ShellHook</source>
        <translation>An&amp;ular el registro de ShellHook</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Save Search....</source>
        <translation>&amp;Guardar la búsqueda…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>Sear&amp;ch</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Whole wo&amp;rds</source>
        <translation>Pa&amp;labras completas</translation>
    </message>
    <message>
        <source>C&amp;ase Sensitive</source>
        <translation>&amp;Distinguir mayúsculas</translation>
    </message>
    <message>
        <source>Match an&amp;y</source>
        <translation>C&amp;ualquiera</translation>
    </message>
    <message>
        <source>Match a&amp;ll</source>
        <translation>&amp;Todas</translation>
    </message>
    <message>
        <source>Match E&amp;xactly</source>
        <translation>Frase e&amp;xacta</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Vista previa</translation>
    </message>
    <message>
        <source>The search thread could not be started: %1</source>
        <translation>No se pudo iniciar el hilo de búsqueda: %1</translation>
    </message>
    <message>
        <source>&amp;Instant search</source>
        <translation>&amp;Búsqueda instantánea</translation>
    </message>
    <message>
        <source>Filter an index of your files as you type the mask</source>
        <translation>Filtrar un índice de sus archivos mientras escribe la máscara</translation>
    </message>
    <message>
        <source>&amp;Index Settings...</source>
        <translation>Configuración del índic&amp;e…</translation>
    </message>
    <message>
        <source>Choose the folders the instant search indexes</source>
        <translation>Elegir las carpetas que indexa la búsqueda instantánea</translation>
    </message>
    <message>
        <source>The index does not cover %1</source>
        <translation>El índice no abarca %1</translation>
    </message>
    <message>
        <source>The index cannot be used: %1</source>
        <translation>No se puede usar el índice: %1</translation>
    </message>
    <message>
        <source>Bringing the index of your files up to date...</source>
        <translation>Poniendo al día el índice de sus archivos…</translation>
    </message>
    <message>
        <source>Index of %1 names, up to date at %2</source>
        <translation>Índice de %1 nombres, al día a las %2</translation>
    </message>
    <message>
        <source>no live updates: %1</source>
        <translation>sin actualización en vivo: %1</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit of %1 watched folders is reached</source>
        <translation>actualización en vivo parcial: se alcanzó el límite del sistema de %1 carpetas vigiladas</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit on watched folders is reached</source>
        <translation>actualización en vivo parcial: se alcanzó el límite del sistema de carpetas vigiladas</translation>
    </message>
    <message>
        <source>live updates partial: changes came too fast to follow, so the index was read again</source>
        <translation>actualización en vivo parcial: los cambios llegaron demasiado rápido, así que se volvió a leer el índice</translation>
    </message>
</context>
</TS>
