<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>mirsek::Preview</name>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now in its first %L2 MB.</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 how many megabytes of it were searched</extracomment>
        <translation>
            <numerusform>A binary file of %L1 byte: no hits in the file now in its first %L2 MB.</numerusform>
            <numerusform>A binary file of %L1 bytes: no hits in the file now in its first %L2 MB.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>A binary file of %L1 byte: no hits in the file now.</numerusform>
            <numerusform>A binary file of %L1 bytes: no hits in the file now.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: the first hit is at offset %L2 (0x%3).</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 the hit&apos;s offset from its start, %3 the same in hexadecimal</extracomment>
        <translation>
            <numerusform>A binary file of %L1 byte: the first hit is at offset %L2 (0x%3).</numerusform>
            <numerusform>A binary file of %L1 bytes: the first hit is at offset %L2 (0x%3).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The file has changed since the search: %L1 bytes then, %L2 now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes when it was found, %L2 its size now</extracomment>
        <translation>
            <numerusform>The file has changed since the search: %L1 byte then, %L2 now.</numerusform>
            <numerusform>The file has changed since the search: %L1 bytes then, %L2 now.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>A binary file of %L1 byte.</numerusform>
            <numerusform>A binary file of %L1 bytes.</numerusform>
        </translation>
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
</context>
</TS>
