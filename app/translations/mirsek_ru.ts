<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>Accessibility</name>
    <message>
        <source>Search criteria</source>
        <translation>Условия поиска</translation>
    </message>
    <message>
        <source>The file mask: * any run of characters, ? one character, letters in any case</source>
        <translation>Маска файлов: * любая последовательность символов, ? один символ, буквы без учёта регистра</translation>
    </message>
    <message>
        <source>The folder to search</source>
        <translation>Папка для поиска</translation>
    </message>
    <message>
        <source>Search the folders below the folder as well</source>
        <translation>Искать также в папках внутри папки</translation>
    </message>
    <message>
        <source>Words to find inside the files; words in double quotes count as one</source>
        <translation>Слова для поиска в файлах; слова в двойных кавычках считаются одним</translation>
    </message>
    <message>
        <source>Find the words only as whole words</source>
        <translation>Находить слова только целиком</translation>
    </message>
    <message>
        <source>Letter case must match the words</source>
        <translation>Регистр букв должен совпадать со словами</translation>
    </message>
    <message>
        <source>A file matches when any of the words occurs</source>
        <translation>Файл подходит, если встречается любое из слов</translation>
    </message>
    <message>
        <source>A file matches when all of the words occur</source>
        <translation>Файл подходит, если встречаются все слова</translation>
    </message>
    <message>
        <source>A file matches when the whole text occurs as one phrase</source>
        <translation>Файл подходит, если весь текст встречается как одна фраза</translation>
    </message>
    <message>
        <source>File conditions</source>
        <translation>Условия для файлов</translation>
    </message>
    <message>
        <source>One condition a row: the date or size, how it compares, and the value</source>
        <translation>Одно условие на строку: дата или размер, способ сравнения и значение</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Условие</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Сравнение</translation>
    </message>
    <message>
        <source>Size in KB</source>
        <translation>Размер в КБ</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Условия</translation>
    </message>
    <message>
        <source>Combination of the conditions</source>
        <translation>Сочетание условий</translation>
    </message>
    <message>
        <source>Whether a file must meet any condition or all of them</source>
        <translation>Должен ли файл удовлетворять любому условию или всем</translation>
    </message>
    <message>
        <source>Add a row for a condition</source>
        <translation>Добавить строку для условия</translation>
    </message>
    <message>
        <source>Remove the current row</source>
        <translation>Удалить текущую строку</translation>
    </message>
    <message>
        <source>Remove every condition</source>
        <translation>Удалить все условия</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Результаты поиска</translation>
    </message>
    <message>
        <source>The files found with their folder, size and dates; Enter opens the selected file, the Menu key shows its menu</source>
        <translation>Найденные файлы с папкой, размером и датами; Enter открывает выбранный файл, клавиша Menu показывает его меню</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Панель инструментов</translation>
    </message>
    <message>
        <source>Search animation</source>
        <translation>Анимация поиска</translation>
    </message>
    <message>
        <source>Moves while a search runs</source>
        <translation>Движется, пока идёт поиск</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Entries examined</source>
        <translation>Просмотрено записей</translation>
    </message>
    <message>
        <source>Files found</source>
        <translation>Найдено файлов</translation>
    </message>
    <message>
        <source>Megabytes found</source>
        <translation>Найдено мегабайт</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Ход поиска</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Предпросмотр</translation>
    </message>
    <message>
        <source>Preview of the hits</source>
        <translation>Предпросмотр совпадений</translation>
    </message>
    <message>
        <source>The lines of the selected file that hold the words</source>
        <translation>Строки выбранного файла, содержащие слова</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>(Empty)</source>
        <translation>(Пусто)</translation>
    </message>
</context>
<context>
    <name>mirsek::ErrorBox</name>
    <message>
        <source>The folder %1 does not exist</source>
        <translation>Папка %1 не существует</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>Не удаётся прочитать папку %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 не является папкой</translation>
    </message>
    <message>
        <source>Cannot find the working folder for %1</source>
        <translation>Не удаётся найти рабочую папку для %1</translation>
    </message>
    <message>
        <source>Length of text to be found must be 255 characters or less</source>
        <translation>Длина искомого текста не должна превышать 255 символов</translation>
    </message>
    <message>
        <source>A folder to skip is given by its name, without &quot;/&quot;: %1</source>
        <translation>Пропускаемая папка задаётся именем, без «/»: %1</translation>
    </message>
    <message>
        <source>The regular expression is not valid: %1 (at position %2)</source>
        <translation>Недопустимое регулярное выражение: %1 (в позиции %2)</translation>
    </message>
    <message>
        <source>The words cannot be prepared: %1</source>
        <translation>Не удаётся подготовить слова: %1</translation>
    </message>
    <message>
        <source>No program was given.</source>
        <translation>Программа не указана.</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; was not found.</source>
        <translation>Программа «%1» не найдена.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started in %2: %3</source>
        <translation>Не удалось запустить «%1» в %2: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started: %2</source>
        <translation>Не удалось запустить «%1»: %2</translation>
    </message>
    <message>
        <source>The application &quot;%1&quot; is not installed.</source>
        <translation>Приложение «%1» не установлено.</translation>
    </message>
    <message>
        <source>The desktop entry of &quot;%1&quot; has an Exec line that cannot be read.</source>
        <translation>В ярлыке «%1» строка Exec не читается.</translation>
    </message>
    <message>
        <source>No file was given to &quot;%1&quot;.</source>
        <translation>Приложению «%1» не передан ни один файл.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not apply to the selected files.</source>
        <translation>«%1» не применяется к выбранным файлам.</translation>
    </message>
    <message>
        <source>The Exec line of %1 cannot be read.</source>
        <translation>Строка Exec в %1 не читается.</translation>
    </message>
    <message>
        <source>The Exec line of %1 names no program.</source>
        <translation>Строка Exec в %1 не называет программу.</translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;.</source>
        <translation>Не удалось открыть «%1».</translation>
    </message>
    <message>
        <source>Could not choose an application for &quot;%1&quot;.</source>
        <translation>Не удалось выбрать приложение для «%1».</translation>
    </message>
    <message>
        <source>Could not show the folder of &quot;%1&quot;.</source>
        <translation>Не удалось показать папку «%1».</translation>
    </message>
    <message>
        <source>Could not show the properties of &quot;%1&quot;.</source>
        <translation>Не удалось показать свойства «%1».</translation>
    </message>
    <message>
        <source>No application is selected.</source>
        <translation>Приложение не выбрано.</translation>
    </message>
    <message>
        <source>No application is registered to open &quot;%1&quot; (%2).</source>
        <translation>Нет приложения, зарегистрированного для открытия «%1» (%2).</translation>
    </message>
    <message>
        <source>Nothing on this desktop could open &quot;%1&quot;.</source>
        <translation>Ничто в этой среде рабочего стола не смогло открыть «%1».</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be moved to the trash: %2</source>
        <translation>Не удалось переместить «%1» в корзину: %2</translation>
    </message>
    <message>
        <source>A file name cannot be empty.</source>
        <translation>Имя файла не может быть пустым.</translation>
    </message>
    <message>
        <source>%1 cannot be used as a file name.</source>
        <translation>%1 нельзя использовать как имя файла.</translation>
    </message>
    <message>
        <source>A file name cannot contain &quot;/&quot;: %1.</source>
        <translation>Имя файла не может содержать «/»: %1.</translation>
    </message>
    <message>
        <source>A file name cannot contain a NUL character.</source>
        <translation>Имя файла не может содержать символ NUL.</translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2: %3.</source>
        <translation>Не удаётся переименовать %1 в %2: %3.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: it is not a regular file.</source>
        <translation>Не удаётся сохранить результаты поиска в %1: это не обычный файл.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: the file could not be written.</source>
        <translation>Не удаётся сохранить результаты поиска в %1: файл не удалось записать.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: %2.</source>
        <translation>Не удаётся сохранить результаты поиска в %1: %2.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Не удаётся записать в %1</translation>
    </message>
    <message>
        <source>Error creating system registry entry %1: %2</source>
        <translation>Ошибка при создании записи системного реестра %1: %2</translation>
    </message>
    <message>
        <source>The registry key %1 could not be removed: %2</source>
        <translation>Не удалось удалить раздел реестра %1: %2</translation>
    </message>
    <message>
        <source>A call to an OS function failed</source>
        <translation>Ошибка при вызове функции операционной системы</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>System Error.  Code: %1.
%2</source>
        <translation>Системная ошибка. Код: %1.
%2</translation>
    </message>
    <message>
        <source>Type the command to open the file with.</source>
        <translation>Введите команду, которой открыть файл.</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be read: %2</source>
        <translation>Команда «%1» не читается: %2</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be started: %2</source>
        <translation>Не удаётся запустить команду «%1»: %2</translation>
    </message>
    <message>
        <source>The search ended on an error</source>
        <translation>Поиск завершился ошибкой</translation>
    </message>
    <message>
        <source>Nothing on this desktop could show &quot;%1&quot;.</source>
        <translation>Ничто в этой среде рабочего стола не смогло показать «%1».</translation>
    </message>
</context>
<context>
    <name>mirsek::ItemMenu</name>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Открыть</translation>
    </message>
    <message>
        <source>Other &amp;Application...</source>
        <translation>Другое &amp;приложение…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Вырезать</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Copy &amp;Location</source>
        <translation>Копировать &amp;расположение</translation>
    </message>
    <message>
        <source>Rena&amp;me...</source>
        <translation>Переи&amp;меновать…</translation>
    </message>
    <message>
        <source>Open Containing &amp;Folder</source>
        <translation>Открыть &amp;содержащую папку</translation>
    </message>
    <message>
        <source>P&amp;roperties</source>
        <translation>Сво&amp;йства</translation>
    </message>
    <message>
        <source>Open &amp;With</source>
        <translation>Открыть с &amp;помощью</translation>
    </message>
    <message>
        <source>No Common Application</source>
        <translation>Нет общего приложения</translation>
    </message>
    <message>
        <source>Mo&amp;ve to Trash</source>
        <translation>Переместить в корзи&amp;ну</translation>
    </message>
</context>
<context>
    <name>mirsek::Preview</name>
    <message>
        <source>This is a folder now, not a file: nothing to show.</source>
        <translation>Теперь это папка, а не файл: показывать нечего.</translation>
    </message>
    <message>
        <source>This is a FIFO now, not a file: nothing to show.</source>
        <extracomment>A FIFO: a named pipe</extracomment>
        <translation>Теперь это FIFO, а не файл: показывать нечего.</translation>
    </message>
    <message>
        <source>This is a socket now, not a file: nothing to show.</source>
        <translation>Теперь это сокет, а не файл: показывать нечего.</translation>
    </message>
    <message>
        <source>This is a device now, not a file: nothing to show.</source>
        <translation>Теперь это устройство, а не файл: показывать нечего.</translation>
    </message>
    <message>
        <source>This is not a regular file now: nothing to show.</source>
        <translation>Теперь это не обычный файл: показывать нечего.</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now in its first %L2 MB.</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 how many megabytes of it were searched</extracomment>
        <translation>
            <numerusform>Двоичный файл размером %L1 байт: в его первых %L2 МБ совпадений теперь нет.</numerusform>
            <numerusform>Двоичный файл размером %L1 байта: в его первых %L2 МБ совпадений теперь нет.</numerusform>
            <numerusform>Двоичный файл размером %L1 байт: в его первых %L2 МБ совпадений теперь нет.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>Двоичный файл размером %L1 байт: совпадений в файле теперь нет.</numerusform>
            <numerusform>Двоичный файл размером %L1 байта: совпадений в файле теперь нет.</numerusform>
            <numerusform>Двоичный файл размером %L1 байт: совпадений в файле теперь нет.</numerusform>
        </translation>
    </message>
    <message>
        <source>No hits in the member now in its first %L1 MB.</source>
        <translation>В первых %L1 МБ файла в архиве совпадений теперь нет.</translation>
    </message>
    <message>
        <source>No hits in the member now.</source>
        <translation>В файле в архиве совпадений теперь нет.</translation>
    </message>
    <message>
        <source>No hits in the file now in its first %L1 MB.</source>
        <translation>В первых %L1 МБ файла совпадений теперь нет.</translation>
    </message>
    <message>
        <source>No hits in the file now.</source>
        <translation>В файле совпадений теперь нет.</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now in its first %L1 MB.</source>
        <translation>Двоичный файл в архиве: в его первых %L1 МБ совпадений теперь нет.</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now.</source>
        <translation>Двоичный файл в архиве: совпадений в нём теперь нет.</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now in its first %L1 MB.</source>
        <translation>Двоичный файл: в его первых %L1 МБ совпадений теперь нет.</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now.</source>
        <translation>Двоичный файл: совпадений в файле теперь нет.</translation>
    </message>
    <message>
        <source>A binary member: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the member&apos;s start in bytes, %2 the same in hexadecimal</extracomment>
        <translation>Двоичный файл в архиве: первое совпадение по смещению %L1 (0x%2).</translation>
    </message>
    <message>
        <source>A binary file: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the start of the file&apos;s text in bytes, %2 the same in hexadecimal</extracomment>
        <translation>Двоичный файл: первое совпадение по смещению %L1 (0x%2).</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: the first hit is at offset %L2 (0x%3).</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 the hit&apos;s offset from its start, %3 the same in hexadecimal</extracomment>
        <translation>
            <numerusform>Двоичный файл размером %L1 байт: первое совпадение по смещению %L2 (0x%3).</numerusform>
            <numerusform>Двоичный файл размером %L1 байта: первое совпадение по смещению %L2 (0x%3).</numerusform>
            <numerusform>Двоичный файл размером %L1 байт: первое совпадение по смещению %L2 (0x%3).</numerusform>
        </translation>
    </message>
    <message>
        <source>more… (further hits after line %L1)</source>
        <extracomment>%L1 is the number of the last line shown</extracomment>
        <translation>ещё… (другие совпадения после строки %L1)</translation>
    </message>
    <message>
        <source>more…</source>
        <translation>ещё…</translation>
    </message>
    <message>
        <source>The member is encrypted: nothing of it can be shown.</source>
        <translation>Файл в архиве зашифрован: показать из него ничего нельзя.</translation>
    </message>
    <message>
        <source>The file is encrypted: nothing of it can be shown.</source>
        <translation>Файл зашифрован: показать из него ничего нельзя.</translation>
    </message>
    <message>
        <source>The member was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>Файл в архиве прочитан только до предела защиты от бомб распаковки (%1).</translation>
    </message>
    <message>
        <source>The file was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>Файл прочитан только до предела защиты от бомб распаковки (%1).</translation>
    </message>
    <message>
        <source>The member is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>Файл в архиве повреждён: он прочитан до места повреждения (%1).</translation>
    </message>
    <message>
        <source>The file is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>Файл повреждён: он прочитан до места повреждения (%1).</translation>
    </message>
    <message>
        <source>The member can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>Файл в архиве не читается: %1.</translation>
    </message>
    <message>
        <source>The file can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>Файл не читается: %1.</translation>
    </message>
    <message>
        <source>The member is no longer in its archive: nothing to show.</source>
        <translation>Файла больше нет в его архиве: показывать нечего.</translation>
    </message>
    <message>
        <source>The member is empty.</source>
        <translation>Файл в архиве пуст.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Файл пуст.</translation>
    </message>
    <message>
        <source>A binary member.</source>
        <translation>Двоичный файл в архиве.</translation>
    </message>
    <message>
        <source>A binary file.</source>
        <translation>Двоичный файл.</translation>
    </message>
    <message>
        <source>Letters beyond A to Z are marked only as typed.</source>
        <translation>Буквы за пределами A–Z выделяются только в том виде, в каком набраны.</translation>
    </message>
    <message>
        <source>The member changed while it was read: nothing to show.</source>
        <translation>Файл в архиве изменился во время чтения: показывать нечего.</translation>
    </message>
    <message>
        <source>The file changed while it was read: nothing to show.</source>
        <translation>Файл изменился во время чтения: показывать нечего.</translation>
    </message>
    <message>
        <source>more… (the member was searched up to %L1 MB)</source>
        <extracomment>%L1 is a number of megabytes</extracomment>
        <translation>ещё… (файл в архиве просмотрен до %L1 МБ)</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB)</source>
        <translation>ещё… (файл просмотрен до %L1 МБ)</translation>
    </message>
    <message>
        <source>The archive is gone: it no longer exists.</source>
        <translation>Архив исчез: его больше нет.</translation>
    </message>
    <message>
        <source>The file is gone: it no longer exists.</source>
        <translation>Файл исчез: его больше нет.</translation>
    </message>
    <message>
        <source>The archive can&apos;t be read: %1.</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>Архив не читается: %1.</translation>
    </message>
    <message numerus="yes">
        <source>The file has changed since the search: %L1 bytes then, %L2 now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes when it was found, %L2 its size now</extracomment>
        <translation>
            <numerusform>Файл изменился после поиска: тогда %L1 байт, сейчас %L2.</numerusform>
            <numerusform>Файл изменился после поиска: тогда %L1 байта, сейчас %L2.</numerusform>
            <numerusform>Файл изменился после поиска: тогда %L1 байт, сейчас %L2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>Двоичный файл размером %L1 байт.</numerusform>
            <numerusform>Двоичный файл размером %L1 байта.</numerusform>
            <numerusform>Двоичный файл размером %L1 байт.</numerusform>
        </translation>
    </message>
    <message>
        <source>The file can&apos;t be read.</source>
        <translation>Файл не читается.</translation>
    </message>
    <message>
        <source>The file shrank while it was read: nothing to show.</source>
        <translation>Файл уменьшился во время чтения: показывать нечего.</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB of %L2 MB)</source>
        <extracomment>%L1 and %L2 are numbers of megabytes: how far the file was searched, and its size</extracomment>
        <translation>ещё… (файл просмотрен до %L1 МБ из %L2 МБ)</translation>
    </message>
</context>
<context>
    <name>mirsek::TConditionsPage</name>
    <message>
        <source>Creation date</source>
        <translation>Дата создания</translation>
    </message>
    <message>
        <source>Last access date</source>
        <translation>Дата последнего доступа</translation>
    </message>
    <message>
        <source>Modification date</source>
        <translation>Дата изменения</translation>
    </message>
    <message>
        <source>Size (KB)</source>
        <translation>Размер (КБ)</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>равно</translation>
    </message>
    <message>
        <source>not equals</source>
        <translation>не равно</translation>
    </message>
    <message>
        <source>is greater than</source>
        <translation>больше</translation>
    </message>
    <message>
        <source>is smaller than</source>
        <translation>меньше</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Условие</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Оператор</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Match any (OR)</source>
        <translation>Любое (ИЛИ)</translation>
    </message>
    <message>
        <source>Match all (AND)</source>
        <translation>Все (И)</translation>
    </message>
    <message>
        <source>&amp;Add Row</source>
        <translation>&amp;Добавить строку</translation>
    </message>
    <message>
        <source>&amp;Remove row</source>
        <translation>Уд&amp;алить строку</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Очистить всё</translation>
    </message>
</context>
<context>
    <name>mirsek::TFiltersPage</name>
    <message>
        <source>More file masks, separated by &quot;;&quot;: a name is listed when it matches the General mask or one of these</source>
        <translation>Дополнительные маски файлов через «;»: имя попадает в список, если подходит под маску со вкладки «Общие» или под одну из этих</translation>
    </message>
    <message>
        <source>Folder names or masks, separated by &quot;;&quot;, that the search neither enters nor counts, e.g. .git;node_modules;build</source>
        <translation>Имена или маски папок через «;», в которые поиск не заходит и которые не считает, например .git;node_modules;build</translation>
    </message>
    <message>
        <source>Also &amp;masks:</source>
        <translation>&amp;Другие маски:</translation>
    </message>
    <message>
        <source>S&amp;kip folders:</source>
        <translation>Пропускать п&amp;апки:</translation>
    </message>
    <message>
        <source>Words are a regular e&amp;xpression</source>
        <translation>Слова — ре&amp;гулярное выражение</translation>
    </message>
    <message>
        <source>The words are one regular expression (RE2); ^ and $ match at every line, as in grep -E</source>
        <translation>Слова — одно регулярное выражение (RE2); ^ и $ совпадают в каждой строке, как в grep -E</translation>
    </message>
    <message>
        <source>Match &amp;Unicode letters regardless of case</source>
        <translation>Буквы &amp;Юникода без учёта регистра</translation>
    </message>
    <message>
        <source>Without Case Sensitive, letters beyond a to z match in either case as well</source>
        <translation>Без «Учитывать регистр» буквы за пределами a–z тоже совпадают в любом регистре</translation>
    </message>
    <message>
        <source>Search inside compressed files and &amp;archives</source>
        <translation>Искать в сжатых файлах и ар&amp;хивах</translation>
    </message>
    <message>
        <source>Compressed files (gzip, bzip2, xz, zstd, lz4) are searched decompressed, and the files in zip, tar, 7z, cpio, ar and ISO archives like files of their own</source>
        <translation>Сжатые файлы (gzip, bzip2, xz, zstd, lz4) просматриваются в распакованном виде, а файлы в архивах zip, tar, 7z, cpio, ar и ISO — как отдельные файлы</translation>
    </message>
    <message>
        <source>Search inside &amp;documents (PDF, OpenDocument, Office)</source>
        <translation>Искать в доку&amp;ментах (PDF, OpenDocument, Office)</translation>
    </message>
    <message>
        <source>The text of PDF, OpenDocument and Office files is searched as a reader sees it</source>
        <translation>Текст файлов PDF, OpenDocument и Office просматривается так, как его видит читатель</translation>
    </message>
</context>
<context>
    <name>mirsek::TOpenWithDialog</name>
    <message>
        <source>Open With</source>
        <translation>Открыть с помощью</translation>
    </message>
    <message>
        <source>No application is registered for %1 (%2). Choose one, or type a command:</source>
        <translation>Для %1 (%2) не зарегистрировано ни одно приложение. Выберите его или введите команду:</translation>
    </message>
    <message>
        <source>Choose the program to open &quot;%1&quot; with:</source>
        <translation>Выберите программу, чтобы открыть «%1»:</translation>
    </message>
    <message>
        <source>&amp;Command:</source>
        <translation>&amp;Команда:</translation>
    </message>
    <message>
        <source>A program and its options; the file comes last</source>
        <translation>Программа и её параметры; файл указывается последним</translation>
    </message>
    <message>
        <source>Run in a &amp;terminal</source>
        <translation>Запустить в &amp;терминале</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Другая…</translation>
    </message>
    <message>
        <source>Choose a program</source>
        <translation>Выбор программы</translation>
    </message>
</context>
<context>
    <name>mirsek::TPreviewPane</name>
    <message>
        <source>Preview</source>
        <translation>Предпросмотр</translation>
    </message>
    <message>
        <source>The file can&apos;t be shown: %1</source>
        <extracomment>%1 is the reason, as the system gives it</extracomment>
        <translation>Не удаётся показать файл: %1</translation>
    </message>
</context>
<context>
    <name>mirsek::TPropertiesDialog</name>
    <message numerus="yes">
        <source>%L1 bytes</source>
        <extracomment>%L1 is the size in bytes</extracomment>
        <translation>
            <numerusform>%L1 байт</numerusform>
            <numerusform>%L1 байта</numerusform>
            <numerusform>%L1 байт</numerusform>
        </translation>
    </message>
    <message>
        <source>Properties of %1</source>
        <extracomment>%1 is the file&apos;s name</extracomment>
        <translation>Свойства: %1</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Папка:</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Ошибка:</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>Не удалось прочитать файл: %1</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Тип:</translation>
    </message>
    <message>
        <source>Broken link</source>
        <translation>Битая ссылка</translation>
    </message>
    <message>
        <source>Link target:</source>
        <translation>Цель ссылки:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Размер:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Изменён:</translation>
    </message>
    <message>
        <source>Accessed:</source>
        <translation>Последний доступ:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Создан:</translation>
    </message>
    <message>
        <source>Not recorded by the file system</source>
        <translation>Не записывается файловой системой</translation>
    </message>
    <message>
        <source>Permissions:</source>
        <translation>Права доступа:</translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation>Владелец:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Группа:</translation>
    </message>
</context>
<context>
    <name>mirsek::TResultModel</name>
    <message>
        <source>Filename</source>
        <translation>Имя файла</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Date last modified</source>
        <translation>Изменён</translation>
    </message>
    <message>
        <source>Date last accessed</source>
        <translation>Доступ</translation>
    </message>
    <message>
        <source>Date created</source>
        <translation>Создан</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmAbout</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Copyright © the Mirsek developers.</source>
        <translation>Copyright © разработчики Mirsek.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>“Find the file, then the word in it.”</source>
        <translation>«Найди файл, затем слово в нём.»</translation>
    </message>
    <message>
        <source>Free software under the MIT License.</source>
        <translation>Свободное программное обеспечение под лицензией MIT.</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmIndexSettings</name>
    <message>
        <source>Index Settings</source>
        <translation>Параметры индекса</translation>
    </message>
    <message>
        <source>&amp;Folders to index:</source>
        <translation>&amp;Папки для индекса:</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Добавить…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>Count &amp;hidden entries (names beginning with a dot)</source>
        <translation>Учитывать &amp;скрытые записи (имена, начинающиеся с точки)</translation>
    </message>
    <message>
        <source>Other file systems are left out unless they are named here.</source>
        <translation>Другие файловые системы исключаются, если они не указаны здесь.</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>Выберите папку:</translation>
    </message>
    <message>
        <source>&amp;Leave out these folders (names or masks, separated by ;):</source>
        <translation>&amp;Исключить эти папки (имена или маски через ;):</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmMain</name>
    <message>
        <source>Start Search</source>
        <translation>Начать поиск</translation>
    </message>
    <message>
        <source>Pause search</source>
        <translation>Приостановить поиск</translation>
    </message>
    <message>
        <source>Clear the current screen</source>
        <translation>Очистить текущий экран</translation>
    </message>
    <message>
        <source>What is this about?</source>
        <translation>О чём это?</translation>
    </message>
    <message>
        <source>Open a file with the default viewer</source>
        <translation>Открыть файл программой просмотра по умолчанию</translation>
    </message>
    <message>
        <source>Choose the program to open selection with...</source>
        <translation>Выбрать программу, которой открыть выбранное…</translation>
    </message>
    <message>
        <source>Opens the folder of current selected item</source>
        <translation>Открывает папку выбранного элемента</translation>
    </message>
    <message>
        <source>Show properties of selected file</source>
        <translation>Показать свойства выбранного файла</translation>
    </message>
    <message>
        <source>Registers the Mirsek ShellHook</source>
        <translation>Регистрирует ShellHook Mirsek</translation>
    </message>
    <message>
        <source>Unregisters Mirsek Shell services</source>
        <translation>Отменяет регистрацию служб оболочки Mirsek</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Панель инструментов</translation>
    </message>
    <message>
        <source>Search for:</source>
        <translation>Искать:</translation>
    </message>
    <message>
        <source>File&amp;mask:</source>
        <translation>&amp;Маска:</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>Выберите папку:</translation>
    </message>
    <message>
        <source>Fol&amp;ders:</source>
        <translation>Пап&amp;ки:</translation>
    </message>
    <message>
        <source>Search &amp;subfolders</source>
        <translation>Искать в по&amp;дпапках</translation>
    </message>
    <message>
        <source>&amp;Words:</source>
        <translation>С&amp;лова:</translation>
    </message>
    <message>
        <source>-- PAUSED --</source>
        <translation>-- ПАУЗА --</translation>
    </message>
    <message>
        <source>Show the hits of the selected file</source>
        <translation>Показать совпадения в выбранном файле</translation>
    </message>
    <message>
        <source>Save the list as a table for a spreadsheet</source>
        <translation>Сохранить список как таблицу для электронной таблицы</translation>
    </message>
    <message>
        <source>Copy the selected file</source>
        <translation>Копировать выбранный файл</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>Tab-separated values (*.tsv)</source>
        <translation>Значения, разделённые табуляцией (*.tsv)</translation>
    </message>
    <message>
        <source>Comma-separated values (*.csv)</source>
        <translation>Значения, разделённые запятыми (*.csv)</translation>
    </message>
    <message>
        <source>Save Search</source>
        <translation>Сохранить результаты поиска</translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation>&amp;Общие</translation>
    </message>
    <message>
        <source>File C&amp;onditions</source>
        <translation>&amp;Условия для файлов</translation>
    </message>
    <message>
        <source>F&amp;ilters</source>
        <translation>Фильт&amp;ры</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Начать</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Остановить</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Пауза</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Очистить</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;О программе…</translation>
    </message>
    <message>
        <source>&amp;Open selected...</source>
        <translation>Открыть &amp;выбранное…</translation>
    </message>
    <message>
        <source>Open selected &amp;with...</source>
        <translation>Открыть выбранное с по&amp;мощью…</translation>
    </message>
    <message>
        <source>Open &amp;folder...</source>
        <translation>Открыть п&amp;апку…</translation>
    </message>
    <message>
        <source>File P&amp;roperties...</source>
        <translation>&amp;Свойства файла…</translation>
    </message>
    <message>
        <source>Re&amp;gister ShellHook</source>
        <translation>&amp;Зарегистрировать ShellHook</translation>
    </message>
    <message>
        <source>&amp;Unregister ShellHook</source>
        <translation>Отменить &amp;регистрацию ShellHook</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Выход</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Закрыть окно</translation>
    </message>
    <message>
        <source>&amp;Save Search....</source>
        <translation>&amp;Сохранить результаты поиска…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Вырезать</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Вст&amp;авить</translation>
    </message>
    <message>
        <source>Sear&amp;ch</source>
        <translation>По&amp;иск</translation>
    </message>
    <message>
        <source>Whole wo&amp;rds</source>
        <translation>Слова &amp;целиком</translation>
    </message>
    <message>
        <source>C&amp;ase Sensitive</source>
        <translation>Учитывать ре&amp;гистр</translation>
    </message>
    <message>
        <source>Match an&amp;y</source>
        <translation>Лю&amp;бое слово</translation>
    </message>
    <message>
        <source>Match a&amp;ll</source>
        <translation>Вс&amp;е слова</translation>
    </message>
    <message>
        <source>Match E&amp;xactly</source>
        <translation>&amp;Точная фраза</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Предпросмотр</translation>
    </message>
    <message>
        <source>The search thread could not be started: %1</source>
        <translation>Не удалось запустить поток поиска: %1</translation>
    </message>
    <message>
        <source>&amp;Instant search</source>
        <translation>&amp;Мгновенный поиск</translation>
    </message>
    <message>
        <source>Filter an index of your files as you type the mask</source>
        <translation>Фильтровать индекс ваших файлов по мере ввода маски</translation>
    </message>
    <message>
        <source>&amp;Index Settings...</source>
        <translation>Параметры &amp;индекса…</translation>
    </message>
    <message>
        <source>Choose the folders the instant search indexes</source>
        <translation>Выбрать папки, которые индексирует мгновенный поиск</translation>
    </message>
    <message>
        <source>The index does not cover %1</source>
        <translation>Индекс не охватывает %1</translation>
    </message>
    <message>
        <source>The index cannot be used: %1</source>
        <translation>Индекс нельзя использовать: %1</translation>
    </message>
    <message>
        <source>Bringing the index of your files up to date...</source>
        <translation>Индекс ваших файлов обновляется…</translation>
    </message>
    <message>
        <source>Index of %1 names, up to date at %2</source>
        <translation>Индекс из %1 имён, актуален на %2</translation>
    </message>
    <message>
        <source>no live updates: %1</source>
        <translation>нет обновлений на лету: %1</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit of %1 watched folders is reached</source>
        <translation>обновления на лету неполные: достигнут системный предел в %1 отслеживаемых папок</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit on watched folders is reached</source>
        <translation>обновления на лету неполные: достигнут системный предел отслеживаемых папок</translation>
    </message>
    <message>
        <source>live updates partial: changes came too fast to follow, so the index was read again</source>
        <translation>обновления на лету неполные: изменения шли слишком быстро, поэтому индекс прочитан заново</translation>
    </message>
</context>
</TS>
