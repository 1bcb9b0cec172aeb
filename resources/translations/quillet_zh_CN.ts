<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>驱动器</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>%1 File</source>
        <translation>%1 文件</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>快捷方式</translation>
    </message>
</context>
<context>
    <name>QLocale</name>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation>
            <numerusform>%n 字节</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Clear</source>
        <translation>小键盘5</translation>
    </message>
</context>
<context>
    <name>afxQuillet</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>“%1”不是有效的整数值</translation>
    </message>
    <message>
        <source>%s may contain features that are not compatible with the chosen saving format.<byte value="xd"/>Do you want to save the document in this format?</source>
        <translation>%s 可能含有所选保存格式不支持的内容。<byte value="xd"/>是否仍以此格式保存文档?</translation>
    </message>
    <message>
        <source>TdvActionFind object is not assigned!</source>
        <translation>没有指定查找命令！</translation>
    </message>
    <message>
        <source>TdvActionSaveAs object is not assigned!</source>
        <translation>没有指定另存为命令！</translation>
    </message>
    <message>
        <source>TdvActionSave object is not assigned!</source>
        <translation>没有指定保存命令！</translation>
    </message>
    <message>
        <source>Text text text text text. Text text text text text. Text text text text text.Text text text text text. Text text text text text. Text text text text text.</source>
        <translation>示例文字示例文字示例文字。示例文字示例文字示例文字。示例文字示例文字示例文字。示例文字示例文字示例文字。示例文字示例文字示例文字。示例文字示例文字示例文字。</translation>
    </message>
    <message>
        <source>Text text text text text. Text text text text text. Text text text text text.</source>
        <translation>示例文字示例文字示例文字。示例文字示例文字示例文字。示例文字示例文字示例文字。</translation>
    </message>
    <message>
        <source>Default size: %d x %d</source>
        <translation>原始尺寸：%d x %d</translation>
    </message>
    <message>
        <source>DocView Files (*.dvf)|*.dvf</source>
        <translation>DocView 文件 (*.dvf)|*.dvf</translation>
    </message>
    <message>
        <source>RTF Files (*.rtf)|*.rtf</source>
        <translation>RTF 文件 (*.rtf)|*.rtf</translation>
    </message>
    <message>
        <source>Text Files (*.txt)|*.txt</source>
        <translation>文本文件 (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>HTML - Simplified (*.htm;*.html)|*.htm;*.html</source>
        <translation>简化 HTML 网页 (*.htm;*.html)|*.htm;*.html</translation>
    </message>
    <message>
        <source>HTML (*.htm;*.html)|*.htm;*.html</source>
        <translation>HTML 网页 (*.htm;*.html)|*.htm;*.html</translation>
    </message>
    <message>
        <source>&lt;&lt;selection&gt;&gt;</source>
        <translation>&lt;&lt;所选内容&gt;&gt;</translation>
    </message>
    <message>
        <source>This control requires version 4.70 or greater of COMCTL32.DLL</source>
        <translation>此控件需要 4.70 或更高版本的 COMCTL32.DLL</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>透明</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Tr&amp;ansparent</source>
        <translation>透明(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Auto</source>
        <translation>自动(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;More Colors...</source>
        <translation>其他颜色(&amp;M)...</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>默认(&amp;D)</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written</source>
        <translation>无法写入“%1”</translation>
    </message>
    <message>
        <source>%1 at offset %2</source>
        <translation>%1（位于偏移量 %2）</translation>
    </message>
    <message>
        <source>%1 has fewer than four fields</source>
        <translation>%1的字段少于四个</translation>
    </message>
    <message>
        <source>%1 is not valid: %2</source>
        <translation>%1无效：%2</translation>
    </message>
    <message>
        <source>%1 records in table %2 have %3=%4: none was changed</source>
        <translation>表 %2 中有 %1 条记录的 %3=%4，未作任何修改</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a valid integer value</source>
        <translation>%1：“%2”不是有效的整数值</translation>
    </message>
    <message>
        <source>All %1 reviewer places of the document are taken; tracking cannot start for another reviewer. You can give your remarks as handwritten annotations (Review &gt; Start annotation), or ask one of the document&apos;s reviewers to make the change</source>
        <translation>文档的 %1 个审阅人位置已全部占用，无法为其他审阅人开始修订。可以用手写批注（审阅 &gt; 开始批注）写下意见，或请文档中已有的审阅人修改</translation>
    </message>
    <message>
        <source>Bitmap image is not valid: %1</source>
        <translation>位图无效：%1</translation>
    </message>
    <message>
        <source>Cannot connect to the document store %1: %2</source>
        <translation>无法连接文档库 %1：%2</translation>
    </message>
    <message>
        <source>Cannot connect to the document store %1: the Qt SQL driver is missing</source>
        <translation>无法连接文档库 %1：缺少数据库驱动程序</translation>
    </message>
    <message>
        <source>Cannot convert &quot;%1&quot; with %2: it did not finish within %3 seconds</source>
        <translation>无法用 %2 转换“%1”：%3 秒内未完成</translation>
    </message>
    <message>
        <source>Cannot convert &quot;%1&quot; with %2: it exited with code %3%4</source>
        <translation>无法用 %2 转换“%1”：退出代码为 %3%4</translation>
    </message>
    <message>
        <source>Cannot convert &quot;%1&quot; with %2: it made no file%3</source>
        <translation>无法用 %2 转换“%1”：未生成文件%3</translation>
    </message>
    <message>
        <source>Cannot convert &quot;%1&quot; with %2: it was killed by signal %3</source>
        <translation>无法用 %2 转换“%1”：被信号 %3 终止</translation>
    </message>
    <message>
        <source>Cannot create a temporary folder: %1</source>
        <translation>无法创建临时文件夹：%1</translation>
    </message>
    <message>
        <source>Cannot run &quot;%1&quot;: %2</source>
        <translation>无法运行“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot wait for a program: %1</source>
        <translation>无法等待程序结束：%1</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>无法写入文件“%1”。%2</translation>
    </message>
    <message>
        <source>Cannot %1 file &quot;%2&quot;. %3</source>
        <translation>无法%1文件“%2”。%3</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;</source>
        <translation>无法创建文件“%1”</translation>
    </message>
    <message>
        <source>Class %1 not found</source>
        <translation>找不到类 %1</translation>
    </message>
    <message>
        <source>Icon image is not valid: %1</source>
        <translation>图标无效：%1</translation>
    </message>
    <message>
        <source>Image is not valid: %1</source>
        <translation>图像无效：%1</translation>
    </message>
    <message>
        <source>Invalid compressed document: %1</source>
        <translation>压缩的文档无效：%1</translation>
    </message>
    <message>
        <source>Invalid control stream: %1 %2</source>
        <translation>控件数据流无效：%1 %2</translation>
    </message>
    <message>
        <source>Invalid server address &quot;%1&quot;</source>
        <translation>服务器地址“%1”无效</translation>
    </message>
    <message>
        <source>Invalid server address &quot;%1&quot;: expected host or host:port</source>
        <translation>服务器地址“%1”无效：应为“主机”或“主机:端口”</translation>
    </message>
    <message>
        <source>Invalid %1 &quot;%2&quot;: %3</source>
        <translation>%1“%2”无效：%3</translation>
    </message>
    <message>
        <source>Invalid value of table property %1</source>
        <translation>表格属性 %1 的值无效</translation>
    </message>
    <message>
        <source>JPEG image is not valid: %1</source>
        <translation>JPEG 图像无效：%1</translation>
    </message>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>列表序号超出范围（%1）</translation>
    </message>
    <message>
        <source>Metafile is not valid: %1</source>
        <translation>图元文件无效：%1</translation>
    </message>
    <message>
        <source>No picture class %1</source>
        <translation>没有图片类 %1</translation>
    </message>
    <message>
        <source>No record in table %1 has %2=%3: the document was not saved</source>
        <translation>表 %1 中没有 %2=%3 的记录，文档未保存</translation>
    </message>
    <message>
        <source>Paragraph style %1 does not exist</source>
        <translation>段落样式 %1 不存在</translation>
    </message>
    <message>
        <source>Picture file is not valid: %1</source>
        <translation>图片文件无效：%1</translation>
    </message>
    <message>
        <source>unknown kind %1</source>
        <translation>未知类型 %1</translation>
    </message>
    <message>
        <source>Property stream: %1</source>
        <translation>属性数据流：%1</translation>
    </message>
    <message>
        <source>Reviewer line %1 (&quot;%2&quot;)</source>
        <translation>第 %1 行审阅人记录（“%2”）</translation>
    </message>
    <message>
        <source>Stream read error. %1</source>
        <translation>数据流读取错误。%1</translation>
    </message>
    <message>
        <source>The document was opened, but tracking is off, and what you type now is not marked as your change: %1</source>
        <translation>文档已打开，但修订已关闭，现在输入的内容不会标为您的修订：%1</translation>
    </message>
    <message>
        <source>The record was written, but tracking is off, and what you type now is not marked as your change: %1</source>
        <translation>文档已写入记录，但修订已关闭，现在输入的内容不会标为您的修订：%1</translation>
    </message>
    <message>
        <source>Tracking is off, and what you type now is not marked as your change: %1</source>
        <translation>修订已关闭，现在输入的内容不会标为您的修订：%1</translation>
    </message>
    <message>
        <source>Stream size error. %1</source>
        <translation>数据流大小错误。%1</translation>
    </message>
    <message>
        <source>Stream write error. %1</source>
        <translation>数据流写入错误。%1</translation>
    </message>
    <message>
        <source>Text converter index out of bounds (%1)</source>
        <translation>文本转换程序序号超出范围（%1）</translation>
    </message>
    <message>
        <source>Text style %1 does not exist</source>
        <translation>文本样式 %1 不存在</translation>
    </message>
    <message>
        <source>Unknown code page %1</source>
        <translation>未知的代码页 %1</translation>
    </message>
    <message>
        <source>Unknown table property %1</source>
        <translation>未知的表格属性 %1</translation>
    </message>
    <message>
        <source>expected %1, found value tag %2 at offset %3</source>
        <translation>应为 %1，但在偏移量 %3 处遇到值标记 %2</translation>
    </message>
    <message>
        <source>A data line is too large</source>
        <translation>数据行过长</translation>
    </message>
    <message>
        <source>A nested RTF document needs the tables of its file</source>
        <translation>嵌套的 RTF 文档需要其所在文件的表</translation>
    </message>
    <message>
        <source>A table cell could not be written</source>
        <translation>无法写出表格单元格</translation>
    </message>
    <message>
        <source>A table without a layout needs a canvas to be written</source>
        <translation>未排版的表格需要画布才能写出</translation>
    </message>
    <message>
        <source>A text conversion is already running</source>
        <translation>已有一个文本转换正在进行</translation>
    </message>
    <message>
        <source>Bitmap dimensions out of range</source>
        <translation>位图尺寸超出范围</translation>
    </message>
    <message>
        <source>Can&apos;t assign DocView to DocView - tags types mismatch</source>
        <translation>无法复制文档：标记类型不一致</translation>
    </message>
    <message>
        <source>Can&apos;t copy the selection</source>
        <translation>无法复制所选内容</translation>
    </message>
    <message>
        <source>Can&apos;t get or set this kind of information for this item</source>
        <translation>无法读取或设置此项目的这类信息</translation>
    </message>
    <message>
        <source>Can&apos;t modify empty undo list</source>
        <translation>撤消列表为空，无法修改</translation>
    </message>
    <message>
        <source>Can&apos;t perform Unicode operation</source>
        <translation>无法执行 Unicode 操作</translation>
    </message>
    <message>
        <source>Can&apos;t register DocView item type - this StyleNo is already registered</source>
        <translation>无法登记项目类型：此样式编号已被登记</translation>
    </message>
    <message>
        <source>Cannot destroy cell inplace editor at this time</source>
        <translation>此时无法关闭单元格编辑器</translation>
    </message>
    <message>
        <source>Cannot start a new page on the printer</source>
        <translation>打印机无法开始新的一页</translation>
    </message>
    <message>
        <source>Checkpoint already exists</source>
        <translation>检查点已存在</translation>
    </message>
    <message>
        <source>Checkpoint error</source>
        <translation>检查点错误</translation>
    </message>
    <message>
        <source>Compression error</source>
        <translation>压缩出错</translation>
    </message>
    <message>
        <source>Decompression error</source>
        <translation>解压缩出错</translation>
    </message>
    <message>
        <source>Document too large to compress</source>
        <translation>文档过大，无法压缩</translation>
    </message>
    <message>
        <source>Drawing items are already marked for deletion</source>
        <translation>绘制项目已标记为待删除</translation>
    </message>
    <message>
        <source>Empty picture</source>
        <translation>图片为空</translation>
    </message>
    <message>
        <source>Image is not valid: no size or too large</source>
        <translation>图像无效：没有尺寸或尺寸过大</translation>
    </message>
    <message>
        <source>Image list size out of range</source>
        <translation>图像列表尺寸超出范围</translation>
    </message>
    <message>
        <source>Incorrect adding into undo list</source>
        <translation>向撤消列表添加记录的方式不正确</translation>
    </message>
    <message>
        <source>Internal printing error</source>
        <translation>打印内部错误</translation>
    </message>
    <message>
        <source>Invalid DVF format</source>
        <translation>无效的 DVF 格式</translation>
    </message>
    <message>
        <source>Invalid caret position. Please contact the developer, if you can reproduce this problem</source>
        <translation>插入点位置无效。如果能重现此问题，请与开发人员联系</translation>
    </message>
    <message>
        <source>Invalid cell size divisor</source>
        <translation>单元格拆分数无效</translation>
    </message>
    <message>
        <source>Invalid component text</source>
        <translation>组件文本无效</translation>
    </message>
    <message>
        <source>Invalid control stream: not binary data: Data</source>
        <translation>控件数据流无效：数据不是二进制形式</translation>
    </message>
    <message>
        <source>Invalid page number is specified for printing</source>
        <translation>指定打印的页码无效</translation>
    </message>
    <message>
        <source>Invalid row or column index</source>
        <translation>行号或列号无效</translation>
    </message>
    <message>
        <source>Invalid stream position</source>
        <translation>数据流位置无效</translation>
    </message>
    <message>
        <source>Invalid table cell position</source>
        <translation>表格单元格位置无效</translation>
    </message>
    <message>
        <source>Invalid table row</source>
        <translation>表格行无效</translation>
    </message>
    <message>
        <source>Invalid table structure</source>
        <translation>表格结构无效</translation>
    </message>
    <message>
        <source>Item index is out of bounds</source>
        <translation>项目序号超出范围</translation>
    </message>
    <message>
        <source>JPEG image could not be compressed</source>
        <translation>无法压缩 JPEG 图像</translation>
    </message>
    <message>
        <source>No free file name for a picture</source>
        <translation>没有可用于图片的文件名</translation>
    </message>
    <message>
        <source>No root element</source>
        <translation>没有根元素</translation>
    </message>
    <message>
        <source>No text converter is installed</source>
        <translation>没有安装文本转换程序</translation>
    </message>
    <message>
        <source>Not supported in editor</source>
        <translation>编辑器不支持此项</translation>
    </message>
    <message>
        <source>Page margins leave no room for the text</source>
        <translation>页边距过大，页面上没有放置文字的空间</translation>
    </message>
    <message>
        <source>Parameters for cell merging are not correct</source>
        <translation>合并单元格的参数不正确</translation>
    </message>
    <message>
        <source>Printer is not currently printing</source>
        <translation>打印机当前未在打印</translation>
    </message>
    <message>
        <source>Printer selected is not valid</source>
        <translation>所选的打印机无效</translation>
    </message>
    <message>
        <source>Printing in progress</source>
        <translation>正在打印</translation>
    </message>
    <message>
        <source>Property stream: enumeration value out of range</source>
        <translation>属性数据流：枚举值超出范围</translation>
    </message>
    <message>
        <source>Run-length text expands beyond its limit</source>
        <translation>行程编码文本展开后超出限度</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>数据流读取错误</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>数据流写入错误</translation>
    </message>
    <message>
        <source>Style factory returned no style</source>
        <translation>样式工厂未返回样式</translation>
    </message>
    <message>
        <source>Style of printable TDocView component is not assigned</source>
        <translation>可打印文档组件没有指定样式表</translation>
    </message>
    <message>
        <source>Table undo record does not point at a table</source>
        <translation>表格的撤消记录没有指向表格</translation>
    </message>
    <message>
        <source>Tables are nested too deeply</source>
        <translation>表格嵌套层数过多</translation>
    </message>
    <message>
        <source>Text too large</source>
        <translation>文本过大</translation>
    </message>
    <message>
        <source>The content of a table cell could not be written</source>
        <translation>无法写出表格单元格的内容</translation>
    </message>
    <message>
        <source>The content of a table cell is damaged</source>
        <translation>表格单元格的内容已损坏</translation>
    </message>
    <message>
        <source>The content of a table cell is too large</source>
        <translation>表格单元格的内容过大</translation>
    </message>
    <message>
        <source>The document could not be written</source>
        <translation>无法写出文档</translation>
    </message>
    <message>
        <source>The document has no style sheet</source>
        <translation>文档没有样式表</translation>
    </message>
    <message>
        <source>The document is still being loaded or saved; try again when that has finished</source>
        <translation>文档仍在加载或保存中，请在完成后重试</translation>
    </message>
    <message>
        <source>The style sheet has no text or no paragraph styles</source>
        <translation>样式表中没有文本样式或段落样式</translation>
    </message>
    <message>
        <source>The table has too many rows or columns</source>
        <translation>表格的行或列过多</translation>
    </message>
    <message>
        <source>The viewer has no style sheet</source>
        <translation>查看器没有样式表</translation>
    </message>
    <message>
        <source>This document store cannot create records</source>
        <translation>此文档库无法创建记录</translation>
    </message>
    <message>
        <source>This method is not supported for TDVItemFormattedData</source>
        <translation>此项目数据不支持该方法</translation>
    </message>
    <message>
        <source>Tracking needs a user name</source>
        <translation>修订需要用户名</translation>
    </message>
    <message>
        <source>Undo buffer is empty</source>
        <translation>撤消缓冲区为空</translation>
    </message>
    <message>
        <source>Undo error</source>
        <translation>撤消出错</translation>
    </message>
    <message>
        <source>Unknown kind of style</source>
        <translation>未知的样式类型</translation>
    </message>
    <message>
        <source>Unknown kind of style collection</source>
        <translation>未知的样式集类型</translation>
    </message>
    <message>
        <source>Value must not be negative</source>
        <translation>值不能为负数</translation>
    </message>
    <message>
        <source>Wrong end of cells list</source>
        <translation>单元格列表的结尾不正确</translation>
    </message>
    <message>
        <source>length past the end of the data</source>
        <translation>长度超出数据末尾</translation>
    </message>
    <message>
        <source>metafile too large</source>
        <translation>图元文件过大</translation>
    </message>
    <message>
        <source>file too large</source>
        <translation>文件过大</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>table name</source>
        <translation>表名</translation>
    </message>
    <message>
        <source>field name</source>
        <translation>字段名</translation>
    </message>
    <message>
        <source>key name</source>
        <translation>关键字段名</translation>
    </message>
    <message>
        <source>only letters, digits and underscores, not starting with a digit, with at most one schema qualifier, are allowed</source>
        <translation>只能由字母、数字和下划线组成，不能以数字开头，最多带一个模式限定</translation>
    </message>
    <message>
        <source>only letters, digits and underscores, not starting with a digit, are allowed</source>
        <translation>只能由字母、数字和下划线组成，不能以数字开头</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>没有那个文件或目录</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>权限不够</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>是一个目录</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>不是目录</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>设备上没有空间</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>只读文件系统</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>文件已存在</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>文件过大</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>打开的文件过多</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>输入/输出错误</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>超出磁盘限额</translation>
    </message>
    <message>
        <source>tag modification</source>
        <translation>修改标记</translation>
    </message>
    <message>
        <source>插入CheckPoint</source>
        <translation>插入检查点</translation>
    </message>
    <message>
        <source>删除CheckPoint</source>
        <translation>删除检查点</translation>
    </message>
    <message>
        <source>编辑CheckPoint</source>
        <translation>编辑检查点</translation>
    </message>
    <message>
        <source>DocView Format</source>
        <translation>DocView 格式</translation>
    </message>
    <message>
        <source>text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>paragraph</source>
        <translation>段落</translation>
    </message>
    <message>
        <source>cell</source>
        <translation>单元格</translation>
    </message>
    <message>
        <source>table</source>
        <translation>表格</translation>
    </message>
    <message>
        <source>Add Rows</source>
        <translation>添加行</translation>
    </message>
    <message>
        <source>Row &amp;Count:</source>
        <translation>行数(&amp;C):</translation>
    </message>
    <message>
        <source>&amp;Padding...</source>
        <translation>内边距(&amp;P)...</translation>
    </message>
    <message>
        <source>Please select a color</source>
        <translation>请选择一种颜色</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>(Default)</source>
        <translation>(默认)</translation>
    </message>
    <message>
        <source>Sc&amp;ript:</source>
        <translation>字符集(&amp;R):</translation>
    </message>
    <message>
        <source>Sample text</source>
        <translation>示例文字</translation>
    </message>
    <message>
        <source>Padding</source>
        <translation>内边距</translation>
    </message>
    <message>
        <source>&amp;Top:</source>
        <translation>上(&amp;T):</translation>
    </message>
    <message>
        <source>&amp;Bottom</source>
        <translation>下(&amp;B):</translation>
    </message>
    <message>
        <source>&amp;Left:</source>
        <translation>左(&amp;L):</translation>
    </message>
    <message>
        <source>&amp;Right</source>
        <translation>右(&amp;R):</translation>
    </message>
    <message>
        <source>E&amp;qual values</source>
        <translation>各边相等(&amp;Q)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cell Spacing</source>
        <translation>单元格间距</translation>
    </message>
    <message>
        <source> Spacing </source>
        <translation> 间距 </translation>
    </message>
    <message>
        <source>&amp;Horizontal:</source>
        <translation>水平(&amp;H):</translation>
    </message>
    <message>
        <source>&amp;Vertical:</source>
        <translation>垂直(&amp;V):</translation>
    </message>
    <message>
        <source>H&amp;orizontal:</source>
        <translation>水平(&amp;O):</translation>
    </message>
    <message>
        <source>V&amp;ertical:</source>
        <translation>垂直(&amp;E):</translation>
    </message>
    <message>
        <source>Between cells</source>
        <translation>单元格之间</translation>
    </message>
    <message>
        <source>From table border to cells</source>
        <translation>表格边框到单元格</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>百分比</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>像素</translation>
    </message>
    <message>
        <source>bottom to base line of text</source>
        <translation>底端与文字基线对齐</translation>
    </message>
    <message>
        <source>middle to base line of text</source>
        <translation>中部与文字基线对齐</translation>
    </message>
    <message>
        <source>&amp;Shift by:</source>
        <translation>偏移(&amp;S):</translation>
    </message>
    <message>
        <source>Pictures|*.bmp;*.dib;*.jpg;*.jpeg;*.jpe;*.png;*.gif;*.ico;*.emf;*.wmf</source>
        <translation>图片|*.bmp;*.dib;*.jpg;*.jpeg;*.jpe;*.png;*.gif;*.ico;*.emf;*.wmf</translation>
    </message>
    <message>
        <source>C&amp;olor:</source>
        <translation>颜色(&amp;O):</translation>
    </message>
    <message>
        <source>&amp;Shadow color:</source>
        <translation>阴影颜色(&amp;S):</translation>
    </message>
    <message>
        <source>Table Border</source>
        <translation>表格边框</translation>
    </message>
    <message>
        <source>Default Cells Borders</source>
        <translation>默认单元格边框</translation>
    </message>
    <message>
        <source>&amp;Paste as:</source>
        <translation>粘贴为(&amp;P):</translation>
    </message>
    <message>
        <source>Paste Special</source>
        <translation>选择性粘贴</translation>
    </message>
    <message>
        <source>Rich text format</source>
        <translation>RTF 格式</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Unicode text</source>
        <translation>Unicode 文本</translation>
    </message>
    <message>
        <source>Bitmap picture</source>
        <translation>位图</translation>
    </message>
    <message>
        <source>Metafile picture</source>
        <translation>图元文件</translation>
    </message>
    <message>
        <source>Int&amp;ernal Width:</source>
        <translation>内部宽度(&amp;E):</translation>
    </message>
    <message>
        <source>Thick &amp;Inside</source>
        <translation>内粗(&amp;I)</translation>
    </message>
    <message>
        <source>Thick &amp;Outside</source>
        <translation>外粗(&amp;O)</translation>
    </message>
    <message>
        <source>Offsets</source>
        <translation>位移</translation>
    </message>
    <message>
        <source> Border Offsets </source>
        <translation> 边框位移 </translation>
    </message>
    <message>
        <source>&amp;Original cells</source>
        <translation>原始单元格(&amp;O)</translation>
    </message>
    <message>
        <source>Split to original columns</source>
        <translation>拆分为原来的列</translation>
    </message>
    <message>
        <source>Split to original &amp;rows</source>
        <translation>拆分为原来的行(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>颜色(&amp;C):</translation>
    </message>
    <message>
        <source>Shadow &amp;color:</source>
        <translation>阴影颜色(&amp;C):</translation>
    </message>
    <message>
        <source>Page width</source>
        <translation>页宽</translation>
    </message>
    <message>
        <source>Full page</source>
        <translation>整页</translation>
    </message>
    <message>
        <source>Please enter number from 10 to 500</source>
        <translation>请输入 10 到 500 之间的数</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>共 %1 页</translation>
    </message>
    <message>
        <source>Edit System Files (*.esf)|*.esf</source>
        <translation>文档文件 (*.esf)|*.esf</translation>
    </message>
    <message>
        <source>Word 2007-365 Document</source>
        <translation>Word 2007-365 文档</translation>
    </message>
    <message>
        <source>Word 97-2003 Document</source>
        <translation>Word 97-2003 文档</translation>
    </message>
    <message>
        <source>OpenDocument Text</source>
        <translation>OpenDocument 文本</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Brown</source>
        <translation>褐色</translation>
    </message>
    <message>
        <source>Olive Green</source>
        <translation>橄榄色</translation>
    </message>
    <message>
        <source>Dark Green</source>
        <translation>深绿</translation>
    </message>
    <message>
        <source>Dark Teal</source>
        <translation>深青</translation>
    </message>
    <message>
        <source>Dark blue</source>
        <translation>深蓝</translation>
    </message>
    <message>
        <source>Indigo</source>
        <translation>靛蓝</translation>
    </message>
    <message>
        <source>Gray-80%</source>
        <translation>灰色-80%</translation>
    </message>
    <message>
        <source>Dark Red</source>
        <translation>深红</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>橙色</translation>
    </message>
    <message>
        <source>Dark Yellow</source>
        <translation>深黄</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Blue-Gray</source>
        <translation>蓝灰</translation>
    </message>
    <message>
        <source>Gray-50%</source>
        <translation>灰色-50%</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Light Orange</source>
        <translation>浅橙色</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>酸橙色</translation>
    </message>
    <message>
        <source>Sea Green</source>
        <translation>海绿</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>水绿色</translation>
    </message>
    <message>
        <source>Light Blue</source>
        <translation>浅蓝</translation>
    </message>
    <message>
        <source>Violet</source>
        <translation>紫罗兰</translation>
    </message>
    <message>
        <source>Grey-40%</source>
        <translation>灰色-40%</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>粉红</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>金色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Bright Green</source>
        <translation>鲜绿</translation>
    </message>
    <message>
        <source>Turquoise</source>
        <translation>青绿</translation>
    </message>
    <message>
        <source>Sky Blue</source>
        <translation>天蓝</translation>
    </message>
    <message>
        <source>Plum</source>
        <translation>梅红</translation>
    </message>
    <message>
        <source>Gray-25%</source>
        <translation>灰色-25%</translation>
    </message>
    <message>
        <source>Rose</source>
        <translation>玫瑰红</translation>
    </message>
    <message>
        <source>Tan</source>
        <translation>茶色</translation>
    </message>
    <message>
        <source>Light Yellow</source>
        <translation>浅黄</translation>
    </message>
    <message>
        <source>Light Green</source>
        <translation>浅绿</translation>
    </message>
    <message>
        <source>Light Turquoise</source>
        <translation>浅青绿</translation>
    </message>
    <message>
        <source>Pale Blue</source>
        <translation>淡蓝</translation>
    </message>
    <message>
        <source>Lavender</source>
        <translation>淡紫</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>ParaStart Protect</source>
        <translation>段首保护</translation>
    </message>
    <message>
        <source>Sticking Protect</source>
        <translation>粘连保护</translation>
    </message>
    <message>
        <source>Cannot create a temporary file for the print job</source>
        <translation>无法为打印任务创建临时文件</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot; is not available</source>
        <translation>打印机“%1”不可用</translation>
    </message>
    <message>
        <source>The print system did not take the job</source>
        <translation>打印系统没有接受该打印任务</translation>
    </message>
</context>
</TS>
