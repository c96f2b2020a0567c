<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Accessibility</name>
    <message>
        <source>Search criteria</source>
        <translation>搜索条件</translation>
    </message>
    <message>
        <source>The file mask: * any run of characters, ? one character, letters in any case</source>
        <translation>文件掩码：* 表示任意多个字符，? 表示一个字符，字母不区分大小写</translation>
    </message>
    <message>
        <source>The folder to search</source>
        <translation>要搜索的文件夹</translation>
    </message>
    <message>
        <source>Search the folders below the folder as well</source>
        <translation>同时搜索该文件夹下的子文件夹</translation>
    </message>
    <message>
        <source>Words to find inside the files; words in double quotes count as one</source>
        <translation>要在文件中查找的词语；双引号内的词语算作一个</translation>
    </message>
    <message>
        <source>Find the words only as whole words</source>
        <translation>只按完整词语查找</translation>
    </message>
    <message>
        <source>Letter case must match the words</source>
        <translation>字母大小写必须与词语一致</translation>
    </message>
    <message>
        <source>A file matches when any of the words occurs</source>
        <translation>出现任一词语时文件即匹配</translation>
    </message>
    <message>
        <source>A file matches when all of the words occur</source>
        <translation>出现所有词语时文件才匹配</translation>
    </message>
    <message>
        <source>A file matches when the whole text occurs as one phrase</source>
        <translation>整段文本作为一个短语出现时文件才匹配</translation>
    </message>
    <message>
        <source>File conditions</source>
        <translation>文件条件</translation>
    </message>
    <message>
        <source>One condition a row: the date or size, how it compares, and the value</source>
        <translation>每行一个条件：日期或大小、比较方式和值</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>条件</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>比较</translation>
    </message>
    <message>
        <source>Size in KB</source>
        <translation>大小（KB）</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>条件</translation>
    </message>
    <message>
        <source>Combination of the conditions</source>
        <translation>条件的组合</translation>
    </message>
    <message>
        <source>Whether a file must meet any condition or all of them</source>
        <translation>文件须满足任一条件还是全部条件</translation>
    </message>
    <message>
        <source>Add a row for a condition</source>
        <translation>添加一行条件</translation>
    </message>
    <message>
        <source>Remove the current row</source>
        <translation>删除当前行</translation>
    </message>
    <message>
        <source>Remove every condition</source>
        <translation>删除所有条件</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>搜索结果</translation>
    </message>
    <message>
        <source>The files found with their folder, size and dates; Enter opens the selected file, the Menu key shows its menu</source>
        <translation>找到的文件及其文件夹、大小和日期；回车键打开所选文件，菜单键显示其菜单</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Search animation</source>
        <translation>搜索动画</translation>
    </message>
    <message>
        <source>Moves while a search runs</source>
        <translation>搜索进行时会动</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Entries examined</source>
        <translation>已检查的条目</translation>
    </message>
    <message>
        <source>Files found</source>
        <translation>找到的文件</translation>
    </message>
    <message>
        <source>Megabytes found</source>
        <translation>找到的兆字节</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Preview of the hits</source>
        <translation>命中预览</translation>
    </message>
    <message>
        <source>The lines of the selected file that hold the words</source>
        <translation>所选文件中包含这些词语的行</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>(Empty)</source>
        <translation>（空）</translation>
    </message>
</context>
<context>
    <name>mirsek::ErrorBox</name>
    <message>
        <source>The folder %1 does not exist</source>
        <translation>文件夹 %1 不存在</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>无法读取文件夹 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 不是文件夹</translation>
    </message>
    <message>
        <source>Cannot find the working folder for %1</source>
        <translation>找不到 %1 的工作文件夹</translation>
    </message>
    <message>
        <source>Length of text to be found must be 255 characters or less</source>
        <translation>要查找的文本不能超过 255 个字符</translation>
    </message>
    <message>
        <source>A folder to skip is given by its name, without &quot;/&quot;: %1</source>
        <translation>要跳过的文件夹以名称给出，不带“/”：%1</translation>
    </message>
    <message>
        <source>The regular expression is not valid: %1 (at position %2)</source>
        <translation>正则表达式无效：%1（位置 %2）</translation>
    </message>
    <message>
        <source>The words cannot be prepared: %1</source>
        <translation>无法准备词语：%1</translation>
    </message>
    <message>
        <source>No program was given.</source>
        <translation>未指定程序。</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; was not found.</source>
        <translation>找不到程序“%1”。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started in %2: %3</source>
        <translation>无法在 %2 中启动“%1”：%3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started: %2</source>
        <translation>无法启动“%1”：%2</translation>
    </message>
    <message>
        <source>The application &quot;%1&quot; is not installed.</source>
        <translation>应用程序“%1”未安装。</translation>
    </message>
    <message>
        <source>The desktop entry of &quot;%1&quot; has an Exec line that cannot be read.</source>
        <translation>“%1”的桌面项中有一行无法读取的 Exec。</translation>
    </message>
    <message>
        <source>No file was given to &quot;%1&quot;.</source>
        <translation>没有文件传给“%1”。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not apply to the selected files.</source>
        <translation>“%1”不适用于所选文件。</translation>
    </message>
    <message>
        <source>The Exec line of %1 cannot be read.</source>
        <translation>无法读取 %1 的 Exec 行。</translation>
    </message>
    <message>
        <source>The Exec line of %1 names no program.</source>
        <translation>%1 的 Exec 行未指定程序。</translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;.</source>
        <translation>无法打开“%1”。</translation>
    </message>
    <message>
        <source>Could not choose an application for &quot;%1&quot;.</source>
        <translation>无法为“%1”选择应用程序。</translation>
    </message>
    <message>
        <source>Could not show the folder of &quot;%1&quot;.</source>
        <translation>无法显示“%1”所在的文件夹。</translation>
    </message>
    <message>
        <source>Could not show the properties of &quot;%1&quot;.</source>
        <translation>无法显示“%1”的属性。</translation>
    </message>
    <message>
        <source>No application is selected.</source>
        <translation>未选择应用程序。</translation>
    </message>
    <message>
        <source>No application is registered to open &quot;%1&quot; (%2).</source>
        <translation>没有注册可打开“%1”（%2）的应用程序。</translation>
    </message>
    <message>
        <source>Nothing on this desktop could open &quot;%1&quot;.</source>
        <translation>此桌面上没有任何程序能打开“%1”。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be moved to the trash: %2</source>
        <translation>无法将“%1”移到回收站：%2</translation>
    </message>
    <message>
        <source>A file name cannot be empty.</source>
        <translation>文件名不能为空。</translation>
    </message>
    <message>
        <source>%1 cannot be used as a file name.</source>
        <translation>%1 不能用作文件名。</translation>
    </message>
    <message>
        <source>A file name cannot contain &quot;/&quot;: %1.</source>
        <translation>文件名不能包含“/”：%1。</translation>
    </message>
    <message>
        <source>A file name cannot contain a NUL character.</source>
        <translation>文件名不能包含 NUL 字符。</translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2: %3.</source>
        <translation>无法将 %1 重命名为 %2：%3。</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: it is not a regular file.</source>
        <translation>无法将搜索结果保存到 %1：它不是普通文件。</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: the file could not be written.</source>
        <translation>无法将搜索结果保存到 %1：无法写入该文件。</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: %2.</source>
        <translation>无法将搜索结果保存到 %1：%2。</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>Error creating system registry entry %1: %2</source>
        <translation>创建系统注册表项 %1 时出错：%2</translation>
    </message>
    <message>
        <source>The registry key %1 could not be removed: %2</source>
        <translation>无法删除注册表键 %1：%2</translation>
    </message>
    <message>
        <source>A call to an OS function failed</source>
        <translation>调用操作系统函数失败</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>System Error.  Code: %1.
%2</source>
        <translation>系统错误。代码：%1。
%2</translation>
    </message>
    <message>
        <source>Type the command to open the file with.</source>
        <translation>请输入用来打开文件的命令。</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be read: %2</source>
        <translation>无法读取命令“%1”：%2</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be started: %2</source>
        <translation>无法启动命令“%1”：%2</translation>
    </message>
    <message>
        <source>The search ended on an error</source>
        <translation>搜索因错误而结束</translation>
    </message>
    <message>
        <source>Nothing on this desktop could show &quot;%1&quot;.</source>
        <translation>此桌面上没有任何程序能显示“%1”。</translation>
    </message>
</context>
<context>
    <name>mirsek::ItemMenu</name>
    <message>
        <source>&amp;Open</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>Other &amp;Application...</source>
        <translation>其他应用程序(&amp;A)…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>Copy &amp;Location</source>
        <translation>复制位置(&amp;L)</translation>
    </message>
    <message>
        <source>Rena&amp;me...</source>
        <translation>重命名(&amp;M)…</translation>
    </message>
    <message>
        <source>Open Containing &amp;Folder</source>
        <translation>打开所在文件夹(&amp;F)</translation>
    </message>
    <message>
        <source>P&amp;roperties</source>
        <translation>属性(&amp;R)</translation>
    </message>
    <message>
        <source>Open &amp;With</source>
        <translation>打开方式(&amp;W)</translation>
    </message>
    <message>
        <source>No Common Application</source>
        <translation>没有共同的应用程序</translation>
    </message>
    <message>
        <source>Mo&amp;ve to Trash</source>
        <translation>移到回收站(&amp;V)</translation>
    </message>
</context>
<context>
    <name>mirsek::Preview</name>
    <message>
        <source>This is a folder now, not a file: nothing to show.</source>
        <translation>现在这是一个文件夹，而不是文件：没有可显示的内容。</translation>
    </message>
    <message>
        <source>This is a FIFO now, not a file: nothing to show.</source>
        <extracomment>A FIFO: a named pipe</extracomment>
        <translation>现在这是一个 FIFO，而不是文件：没有可显示的内容。</translation>
    </message>
    <message>
        <source>This is a socket now, not a file: nothing to show.</source>
        <translation>现在这是一个套接字，而不是文件：没有可显示的内容。</translation>
    </message>
    <message>
        <source>This is a device now, not a file: nothing to show.</source>
        <translation>现在这是一个设备，而不是文件：没有可显示的内容。</translation>
    </message>
    <message>
        <source>This is not a regular file now: nothing to show.</source>
        <translation>现在这不是普通文件：没有可显示的内容。</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now in its first %L2 MB.</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 how many megabytes of it were searched</extracomment>
        <translation>
            <numerusform>%L1 字节的二进制文件：现在其前 %L2 MB 中没有命中。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>%L1 字节的二进制文件：现在文件中没有命中。</numerusform>
        </translation>
    </message>
    <message>
        <source>No hits in the member now in its first %L1 MB.</source>
        <translation>现在归档中的文件的前 %L1 MB 中没有命中。</translation>
    </message>
    <message>
        <source>No hits in the member now.</source>
        <translation>现在归档中的文件里没有命中。</translation>
    </message>
    <message>
        <source>No hits in the file now in its first %L1 MB.</source>
        <translation>现在文件的前 %L1 MB 中没有命中。</translation>
    </message>
    <message>
        <source>No hits in the file now.</source>
        <translation>现在文件中没有命中。</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now in its first %L1 MB.</source>
        <translation>归档中的二进制文件：现在其前 %L1 MB 中没有命中。</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now.</source>
        <translation>归档中的二进制文件：现在其中没有命中。</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now in its first %L1 MB.</source>
        <translation>二进制文件：现在其前 %L1 MB 中没有命中。</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now.</source>
        <translation>二进制文件：现在文件中没有命中。</translation>
    </message>
    <message>
        <source>A binary member: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the member&apos;s start in bytes, %2 the same in hexadecimal</extracomment>
        <translation>归档中的二进制文件：第一个命中位于偏移 %L1 (0x%2)。</translation>
    </message>
    <message>
        <source>A binary file: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the start of the file&apos;s text in bytes, %2 the same in hexadecimal</extracomment>
        <translation>二进制文件：第一个命中位于偏移 %L1 (0x%2)。</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: the first hit is at offset %L2 (0x%3).</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 the hit&apos;s offset from its start, %3 the same in hexadecimal</extracomment>
        <translation>
            <numerusform>%L1 字节的二进制文件：第一个命中位于偏移 %L2 (0x%3)。</numerusform>
        </translation>
    </message>
    <message>
        <source>more… (further hits after line %L1)</source>
        <extracomment>%L1 is the number of the last line shown</extracomment>
        <translation>更多…（第 %L1 行之后还有命中）</translation>
    </message>
    <message>
        <source>more…</source>
        <translation>更多…</translation>
    </message>
    <message>
        <source>The member is encrypted: nothing of it can be shown.</source>
        <translation>归档中的文件已加密：无法显示其任何内容。</translation>
    </message>
    <message>
        <source>The file is encrypted: nothing of it can be shown.</source>
        <translation>文件已加密：无法显示其任何内容。</translation>
    </message>
    <message>
        <source>The member was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>归档中的文件只读取到防解压炸弹的限制为止（%1）。</translation>
    </message>
    <message>
        <source>The file was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>文件只读取到防解压炸弹的限制为止（%1）。</translation>
    </message>
    <message>
        <source>The member is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>归档中的文件已损坏：已读取到损坏处为止（%1）。</translation>
    </message>
    <message>
        <source>The file is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>文件已损坏：已读取到损坏处为止（%1）。</translation>
    </message>
    <message>
        <source>The member can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>无法读取归档中的文件：%1。</translation>
    </message>
    <message>
        <source>The file can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>无法读取文件：%1。</translation>
    </message>
    <message>
        <source>The member is no longer in its archive: nothing to show.</source>
        <translation>该文件已不在其归档中：没有可显示的内容。</translation>
    </message>
    <message>
        <source>The member is empty.</source>
        <translation>归档中的文件为空。</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>文件为空。</translation>
    </message>
    <message>
        <source>A binary member.</source>
        <translation>归档中的二进制文件。</translation>
    </message>
    <message>
        <source>A binary file.</source>
        <translation>二进制文件。</translation>
    </message>
    <message>
        <source>Letters beyond A to Z are marked only as typed.</source>
        <translation>A 到 Z 以外的字母只按输入的形式标记。</translation>
    </message>
    <message>
        <source>The member changed while it was read: nothing to show.</source>
        <translation>归档中的文件在读取时发生了变化：没有可显示的内容。</translation>
    </message>
    <message>
        <source>The file changed while it was read: nothing to show.</source>
        <translation>文件在读取时发生了变化：没有可显示的内容。</translation>
    </message>
    <message>
        <source>more… (the member was searched up to %L1 MB)</source>
        <extracomment>%L1 is a number of megabytes</extracomment>
        <translation>更多…（归档中的文件只搜索到 %L1 MB）</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB)</source>
        <translation>更多…（文件只搜索到 %L1 MB）</translation>
    </message>
    <message>
        <source>The archive is gone: it no longer exists.</source>
        <translation>归档已消失：它不再存在。</translation>
    </message>
    <message>
        <source>The file is gone: it no longer exists.</source>
        <translation>文件已消失：它不再存在。</translation>
    </message>
    <message>
        <source>The archive can&apos;t be read: %1.</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>无法读取归档：%1。</translation>
    </message>
    <message numerus="yes">
        <source>The file has changed since the search: %L1 bytes then, %L2 now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes when it was found, %L2 its size now</extracomment>
        <translation>
            <numerusform>文件自搜索以来已更改：当时 %L1 字节，现在 %L2 字节。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>%L1 字节的二进制文件。</numerusform>
        </translation>
    </message>
    <message>
        <source>The file can&apos;t be read.</source>
        <translation>无法读取文件。</translation>
    </message>
    <message>
        <source>The file shrank while it was read: nothing to show.</source>
        <translation>文件在读取时变小了：没有可显示的内容。</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB of %L2 MB)</source>
        <extracomment>%L1 and %L2 are numbers of megabytes: how far the file was searched, and its size</extracomment>
        <translation>更多…（文件只搜索了 %L2 MB 中的前 %L1 MB）</translation>
    </message>
</context>
<context>
    <name>mirsek::TConditionsPage</name>
    <message>
        <source>Creation date</source>
        <translation>创建日期</translation>
    </message>
    <message>
        <source>Last access date</source>
        <translation>上次访问日期</translation>
    </message>
    <message>
        <source>Modification date</source>
        <translation>修改日期</translation>
    </message>
    <message>
        <source>Size (KB)</source>
        <translation>大小（KB）</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>等于</translation>
    </message>
    <message>
        <source>not equals</source>
        <translation>不等于</translation>
    </message>
    <message>
        <source>is greater than</source>
        <translation>大于</translation>
    </message>
    <message>
        <source>is smaller than</source>
        <translation>小于</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>条件</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>运算符</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Match any (OR)</source>
        <translation>满足任一（或）</translation>
    </message>
    <message>
        <source>Match all (AND)</source>
        <translation>满足全部（与）</translation>
    </message>
    <message>
        <source>&amp;Add Row</source>
        <translation>添加行(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Remove row</source>
        <translation>删除行(&amp;R)</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
</context>
<context>
    <name>mirsek::TFiltersPage</name>
    <message>
        <source>More file masks, separated by &quot;;&quot;: a name is listed when it matches the General mask or one of these</source>
        <translation>更多文件掩码，以“;”分隔：名称与“常规”页的掩码或其中之一匹配时即列出</translation>
    </message>
    <message>
        <source>Folder names or masks, separated by &quot;;&quot;, that the search neither enters nor counts, e.g. .git;node_modules;build</source>
        <translation>搜索既不进入也不计数的文件夹名称或掩码，以“;”分隔，例如 .git;node_modules;build</translation>
    </message>
    <message>
        <source>Also &amp;masks:</source>
        <translation>其他掩码(&amp;M)：</translation>
    </message>
    <message>
        <source>S&amp;kip folders:</source>
        <translation>跳过的文件夹(&amp;K)：</translation>
    </message>
    <message>
        <source>Words are a regular e&amp;xpression</source>
        <translation>词语为正则表达式(&amp;X)</translation>
    </message>
    <message>
        <source>The words are one regular expression (RE2); ^ and $ match at every line, as in grep -E</source>
        <translation>词语是一个正则表达式（RE2）；^ 和 $ 在每一行匹配，与 grep -E 相同</translation>
    </message>
    <message>
        <source>Match &amp;Unicode letters regardless of case</source>
        <translation>Unicode 字母不区分大小写(&amp;U)</translation>
    </message>
    <message>
        <source>Without Case Sensitive, letters beyond a to z match in either case as well</source>
        <translation>未勾选“区分大小写”时，a 到 z 以外的字母也不区分大小写</translation>
    </message>
    <message>
        <source>Search inside compressed files and &amp;archives</source>
        <translation>在压缩文件和归档中搜索(&amp;A)</translation>
    </message>
    <message>
        <source>Compressed files (gzip, bzip2, xz, zstd, lz4) are searched decompressed, and the files in zip, tar, 7z, cpio, ar and ISO archives like files of their own</source>
        <translation>压缩文件 (gzip、bzip2、xz、zstd、lz4) 解压后搜索，zip、tar、7z、cpio、ar 和 ISO 归档中的文件按独立文件搜索</translation>
    </message>
    <message>
        <source>Search inside &amp;documents (PDF, OpenDocument, Office)</source>
        <translation>在文档中搜索 (PDF、OpenDocument、Office)(&amp;D)</translation>
    </message>
    <message>
        <source>The text of PDF, OpenDocument and Office files is searched as a reader sees it</source>
        <translation>按读者所见的文本搜索 PDF、OpenDocument 和 Office 文件</translation>
    </message>
</context>
<context>
    <name>mirsek::TOpenWithDialog</name>
    <message>
        <source>Open With</source>
        <translation>打开方式</translation>
    </message>
    <message>
        <source>No application is registered for %1 (%2). Choose one, or type a command:</source>
        <translation>没有为 %1 (%2) 注册应用程序。请选择一个，或输入命令：</translation>
    </message>
    <message>
        <source>Choose the program to open &quot;%1&quot; with:</source>
        <translation>选择用来打开“%1”的程序：</translation>
    </message>
    <message>
        <source>&amp;Command:</source>
        <translation>命令(&amp;C)：</translation>
    </message>
    <message>
        <source>A program and its options; the file comes last</source>
        <translation>程序及其选项；文件放在最后</translation>
    </message>
    <message>
        <source>Run in a &amp;terminal</source>
        <translation>在终端中运行(&amp;T)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>其他…</translation>
    </message>
    <message>
        <source>Choose a program</source>
        <translation>选择程序</translation>
    </message>
</context>
<context>
    <name>mirsek::TPreviewPane</name>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>The file can&apos;t be shown: %1</source>
        <extracomment>%1 is the reason, as the system gives it</extracomment>
        <translation>无法显示文件：%1</translation>
    </message>
</context>
<context>
    <name>mirsek::TPropertiesDialog</name>
    <message numerus="yes">
        <source>%L1 bytes</source>
        <extracomment>%L1 is the size in bytes</extracomment>
        <translation>
            <numerusform>%L1 字节</numerusform>
        </translation>
    </message>
    <message>
        <source>Properties of %1</source>
        <extracomment>%1 is the file&apos;s name</extracomment>
        <translation>%1 的属性</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>文件夹：</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>错误：</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>无法读取文件：%1</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <source>Broken link</source>
        <translation>损坏的链接</translation>
    </message>
    <message>
        <source>Link target:</source>
        <translation>链接目标：</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大小：</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>修改时间：</translation>
    </message>
    <message>
        <source>Accessed:</source>
        <translation>访问时间：</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>创建时间：</translation>
    </message>
    <message>
        <source>Not recorded by the file system</source>
        <translation>文件系统未记录</translation>
    </message>
    <message>
        <source>Permissions:</source>
        <translation>权限：</translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation>所有者：</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>组：</translation>
    </message>
</context>
<context>
    <name>mirsek::TResultModel</name>
    <message>
        <source>Filename</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Date last modified</source>
        <translation>修改日期</translation>
    </message>
    <message>
        <source>Date last accessed</source>
        <translation>访问日期</translation>
    </message>
    <message>
        <source>Date created</source>
        <translation>创建日期</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmAbout</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Copyright © the Mirsek developers.</source>
        <translation>版权所有 © Mirsek 开发者。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>“Find the file, then the word in it.”</source>
        <translation>“先找到文件，再找到其中的词。”</translation>
    </message>
    <message>
        <source>Free software under the MIT License.</source>
        <translation>基于 MIT 许可证的自由软件。</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmIndexSettings</name>
    <message>
        <source>Index Settings</source>
        <translation>索引设置</translation>
    </message>
    <message>
        <source>&amp;Folders to index:</source>
        <translation>要索引的文件夹(&amp;F):</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>添加(&amp;A)…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>移除(&amp;R)</translation>
    </message>
    <message>
        <source>Count &amp;hidden entries (names beginning with a dot)</source>
        <translation>计入隐藏项（以点开头的名称）(&amp;H)</translation>
    </message>
    <message>
        <source>Other file systems are left out unless they are named here.</source>
        <translation>除非在此列出，其他文件系统不会被索引。</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>选择文件夹：</translation>
    </message>
    <message>
        <source>&amp;Leave out these folders (names or masks, separated by ;):</source>
        <translation>排除这些文件夹（名称或掩码，以 ; 分隔）(&amp;L):</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmMain</name>
    <message>
        <source>Start Search</source>
        <translation>开始搜索</translation>
    </message>
    <message>
        <source>Pause search</source>
        <translation>暂停搜索</translation>
    </message>
    <message>
        <source>Clear the current screen</source>
        <translation>清除当前屏幕</translation>
    </message>
    <message>
        <source>What is this about?</source>
        <translation>这是什么？</translation>
    </message>
    <message>
        <source>Open a file with the default viewer</source>
        <translation>用默认查看器打开文件</translation>
    </message>
    <message>
        <source>Choose the program to open selection with...</source>
        <translation>选择用来打开所选项的程序…</translation>
    </message>
    <message>
        <source>Opens the folder of current selected item</source>
        <translation>打开所选项所在的文件夹</translation>
    </message>
    <message>
        <source>Show properties of selected file</source>
        <translation>显示所选文件的属性</translation>
    </message>
    <message>
        <source>Registers the Mirsek ShellHook</source>
        <translation>注册 Mirsek ShellHook</translation>
    </message>
    <message>
        <source>Unregisters Mirsek Shell services</source>
        <translation>注销 Mirsek 外壳服务</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Search for:</source>
        <translation>搜索：</translation>
    </message>
    <message>
        <source>File&amp;mask:</source>
        <translation>文件掩码(&amp;M)：</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>选择文件夹：</translation>
    </message>
    <message>
        <source>Fol&amp;ders:</source>
        <translation>文件夹(&amp;D)：</translation>
    </message>
    <message>
        <source>Search &amp;subfolders</source>
        <translation>搜索子文件夹(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Words:</source>
        <translation>词语(&amp;W)：</translation>
    </message>
    <message>
        <source>-- PAUSED --</source>
        <translation>-- 已暂停 --</translation>
    </message>
    <message>
        <source>Show the hits of the selected file</source>
        <translation>显示所选文件中的命中</translation>
    </message>
    <message>
        <source>Save the list as a table for a spreadsheet</source>
        <translation>将列表保存为电子表格用的表格</translation>
    </message>
    <message>
        <source>Copy the selected file</source>
        <translation>复制所选文件</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>查看(&amp;V)</translation>
    </message>
    <message>
        <source>Tab-separated values (*.tsv)</source>
        <translation>制表符分隔值 (*.tsv)</translation>
    </message>
    <message>
        <source>Comma-separated values (*.csv)</source>
        <translation>逗号分隔值 (*.csv)</translation>
    </message>
    <message>
        <source>Save Search</source>
        <translation>保存搜索</translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation>常规(&amp;G)</translation>
    </message>
    <message>
        <source>File C&amp;onditions</source>
        <translation>文件条件(&amp;O)</translation>
    </message>
    <message>
        <source>F&amp;ilters</source>
        <translation>筛选(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>开始(&amp;S)</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>停止(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>暂停(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>清除(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>关于(&amp;A)…</translation>
    </message>
    <message>
        <source>&amp;Open selected...</source>
        <translation>打开所选(&amp;O)…</translation>
    </message>
    <message>
        <source>Open selected &amp;with...</source>
        <translation>打开所选的方式(&amp;W)…</translation>
    </message>
    <message>
        <source>Open &amp;folder...</source>
        <translation>打开文件夹(&amp;F)…</translation>
    </message>
    <message>
        <source>File P&amp;roperties...</source>
        <translation>文件属性(&amp;R)…</translation>
    </message>
    <message>
        <source>Re&amp;gister ShellHook</source>
        <translation>注册 ShellHook(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Unregister ShellHook</source>
        <translation>注销 ShellHook(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>关闭窗口</translation>
    </message>
    <message>
        <source>&amp;Save Search....</source>
        <translation>保存搜索(&amp;S)…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>Sear&amp;ch</source>
        <translation>搜索(&amp;C)</translation>
    </message>
    <message>
        <source>Whole wo&amp;rds</source>
        <translation>全字匹配(&amp;R)</translation>
    </message>
    <message>
        <source>C&amp;ase Sensitive</source>
        <translation>区分大小写(&amp;A)</translation>
    </message>
    <message>
        <source>Match an&amp;y</source>
        <translation>任一词语(&amp;Y)</translation>
    </message>
    <message>
        <source>Match a&amp;ll</source>
        <translation>所有词语(&amp;L)</translation>
    </message>
    <message>
        <source>Match E&amp;xactly</source>
        <translation>精确短语(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>预览(&amp;P)</translation>
    </message>
    <message>
        <source>The search thread could not be started: %1</source>
        <translation>无法启动搜索线程：%1</translation>
    </message>
    <message>
        <source>&amp;Instant search</source>
        <translation>即时搜索(&amp;I)</translation>
    </message>
    <message>
        <source>Filter an index of your files as you type the mask</source>
        <translation>输入掩码时即时筛选文件索引</translation>
    </message>
    <message>
        <source>&amp;Index Settings...</source>
        <translation>索引设置(&amp;I)…</translation>
    </message>
    <message>
        <source>Choose the folders the instant search indexes</source>
        <translation>选择即时搜索要索引的文件夹</translation>
    </message>
    <message>
        <source>The index does not cover %1</source>
        <translation>索引未包含 %1</translation>
    </message>
    <message>
        <source>The index cannot be used: %1</source>
        <translation>无法使用索引：%1</translation>
    </message>
    <message>
        <source>Bringing the index of your files up to date...</source>
        <translation>正在更新文件索引…</translation>
    </message>
    <message>
        <source>Index of %1 names, up to date at %2</source>
        <translation>索引含 %1 个名称，更新于 %2</translation>
    </message>
    <message>
        <source>no live updates: %1</source>
        <translation>无实时更新：%1</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit of %1 watched folders is reached</source>
        <translation>实时更新不完整：已达到系统监视 %1 个文件夹的上限</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit on watched folders is reached</source>
        <translation>实时更新不完整：已达到系统监视文件夹的上限</translation>
    </message>
    <message>
        <source>live updates partial: changes came too fast to follow, so the index was read again</source>
        <translation>实时更新不完整：变化来得太快，已重新读取索引</translation>
    </message>
</context>
</TS>
