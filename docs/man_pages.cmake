# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

# Writes the manual pages of section 3 from the reference's XML, as C library manuals are laid
# out: a page for each function, whose NAME line is its own description (the @brief of its
# comment in the header) so that whatis and apropos find it, with the #include, the prototype and
# the link line in its SYNOPSIS, and a SEE ALSO; a page for each family, listing its functions;
# and zrapputil(3), the overview. The status family's page has a table of the codes, read from
# ZR_ERROR_MAP in the header itself, so that it cannot drift from the list.
#   cmake -DXML=<Doxygen's XML folder> -DHEADER=<zrapputil.h> -DOUTPUT=<folder of the pages>
#         -DVERSION=<X.Y.Z> -DHTML=<where the HTML reference is installed>
#         -DMAINPAGE=<the overview of the HTML reference, whose example zrapputil(3) shows>
#         -P man_pages.cmake
# The date of the pages is the build's, or SOURCE_DATE_EPOCH's when that is set.
cmake_policy(VERSION 3.25)

string(TIMESTAMP date "%Y-%m-%d" UTC)
set(footer "\"libzrapputil ${VERSION}\" \"libzrapputil Manual\"")
# The pages are full of identifiers, which must not be cut at the end of a line, nor spread
# apart to fill one.
set(no_hyphens ".nh\n.ad l\n")
set(link_line [[.PP
Link with
.BR \-lzrapputil ,
or with the flags that
.B pkg\-config \-\-cflags \-\-libs zrapputil
gives.
]])

# Sets out to the first element <tag ...>...</tag> of text, and rest to the text after it; both are
# empty when there is none. Elements of the same tag are not nested in Doxygen's XML.
function(take text tag out rest)
  if(NOT text MATCHES "<${tag}[ >]")
    set(${out} "" PARENT_SCOPE)
    set(${rest} "" PARENT_SCOPE)
    return()
  endif()
  string(FIND "${text}" "${CMAKE_MATCH_0}" begin)
  string(SUBSTRING "${text}" ${begin} -1 text)
  string(FIND "${text}" "</${tag}>" end)
  string(LENGTH "</${tag}>" close)
  math(EXPR end "${end} + ${close}")
  string(SUBSTRING "${text}" 0 ${end} element)
  string(SUBSTRING "${text}" ${end} -1 after)
  set(${out} "${element}" PARENT_SCOPE)
  set(${rest} "${after}" PARENT_SCOPE)
endfunction()

# The text inside the first <tag> of text, tags and all.
function(inner text tag out)
  take("${text}" ${tag} element rest)
  string(REGEX REPLACE "^<${tag}[^>]*>" "" element "${element}")
  string(REGEX REPLACE "</${tag}>$" "" element "${element}")
  set(${out} "${element}" PARENT_SCOPE)
endfunction()

# Plain text of XML: no tags, no entities.
function(plain xml out)
  string(REGEX REPLACE "<[^>]*>" "" xml "${xml}")
  string(REPLACE "&lt;" "<" xml "${xml}")
  string(REPLACE "&gt;" ">" xml "${xml}")
  string(REPLACE "&quot;" "\"" xml "${xml}")
  string(REPLACE "&apos;" "'" xml "${xml}")
  string(REPLACE "&amp;" "&" xml "${xml}")
  string(STRIP "${xml}" xml)
  set(${out} "${xml}" PARENT_SCOPE)
endfunction()

# Text for troff: its own backslashes and minus signs escaped, so that options such as -lzrapputil
# can be copied from the page.
function(escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A phrase as a sentence: its first letter a capital, a full stop at its end.
function(sentence text out)
  string(REGEX REPLACE "([^.])$" "\\1." text "${text}")
  string(SUBSTRING "${text}" 0 1 first)
  string(SUBSTRING "${text}" 1 -1 rest)
  string(TOUPPER "${first}" first)
  set(${out} "${first}${rest}" PARENT_SCOPE)
endfunction()

# A description in Doxygen's XML as troff: paragraphs start with the request paragraph (.PP, or
# .IP inside an item), references are bold, a sentence starts a line, and no line of text can be
# taken for a request. Parameter lists and the return value are left out: they have places of
# their own.
function(to_troff xml paragraph out)
  foreach(tag parameterlist simplesect)
    take("${xml}" ${tag} element rest)
    while(NOT element STREQUAL "")
      string(REPLACE "${element}" "" xml "${xml}")
      take("${xml}" ${tag} element rest)
    endwhile()
  endforeach()
  string(REPLACE "\\" "\\e" xml "${xml}")
  string(REGEX REPLACE "<(ref|computeroutput|bold)( [^>]*)?>" "\\\\fB" xml "${xml}")
  string(REGEX REPLACE "<emphasis>" "\\\\fI" xml "${xml}")
  string(REGEX REPLACE "</(ref|computeroutput|bold|emphasis)>" "\\\\fR" xml "${xml}")
  string(REGEX REPLACE "<para>" "\nZRPARA\n" xml "${xml}")
  plain("${xml}" text)
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "([.:;?!]) +" "\\1\n" text "${text}")
  string(REGEX REPLACE "\n[ \t]+" "\n" text "\n${text}")
  string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" text "${text}")
  string(REGEX REPLACE "\n\n+" "\n" text "${text}")
  string(REGEX REPLACE "(ZRPARA\n)+" "ZRPARA\n" text "${text}")
  string(REGEX REPLACE "^\n(ZRPARA\n)?" "" text "${text}")
  string(REGEX REPLACE "\nZRPARA$" "" text "${text}")
  string(REPLACE "ZRPARA" "${paragraph}" text "${text}")
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Reads the members of a group's XML: sets <prefix>_functions to the names of its functions and,
# for each name N, N_type, N_params (the prototype's parameters, "type|name" each), N_brief,
# N_description and N_return; <prefix>_others to the names of its other members (macros, types),
# each with N_description.
macro(read_members xml prefix)
  set(${prefix}_functions "")
  set(${prefix}_others "")
  take("${xml}" memberdef member members)
  while(NOT member STREQUAL "")
    inner("${member}" name name)
    if(member MATCHES "^<memberdef kind=\"function\"")
      list(APPEND ${prefix}_functions ${name})
      inner("${member}" type type)
      plain("${type}" ${name}_type)
      set(${name}_params "")
      take("${member}" param param params)
      while(NOT param STREQUAL "")
        inner("${param}" type ptype)
        plain("${ptype}" ptype)
        inner("${param}" declname pname)
        list(APPEND ${name}_params "${ptype}|${pname}")
        take("${params}" param param params)
      endwhile()
      inner("${member}" briefdescription brief)
      plain("${brief}" brief)
      if(brief STREQUAL "")
        message(FATAL_ERROR "${name} has no @brief, which its manual page needs for its NAME line")
      endif()
      escape("${brief}" ${name}_brief)
      inner("${member}" detaileddescription detail)
      to_troff("${detail}" ".PP" ${name}_description)
      # The codes of @retval: ZrError_Success in RETURN VALUE, the others in ERRORS.
      set(${name}_success "")
      set(${name}_errors "")
      string(REGEX MATCH "<parameterlist kind=\"retval\">.*" codes "${detail}")
      take("${codes}" parameterlist codes rest)
      take("${codes}" parameteritem item codes)
      while(NOT item STREQUAL "")
        inner("${item}" parametername code)
        plain("${code}" code)
        inner("${item}" parameterdescription meaning)
        to_troff("${meaning}" ".PP" meaning)
        sentence("${meaning}" meaning)
        escape("${code}" shown)
        set(entry ".TP\n.B ${shown}\n${meaning}\n")
        if(code STREQUAL "ZrError_Success")
          set(${name}_success "${entry}")
        else()
          string(APPEND ${name}_errors "${entry}")
        endif()
        take("${codes}" parameteritem item codes)
      endwhile()
      take("${detail}" simplesect returned rest)
      string(REGEX REPLACE "<simplesect[^>]*>" "" returned "${returned}")
      to_troff("${returned}" ".PP" returned)
      set(${name}_return "")
      if(NOT returned STREQUAL "")
        # A sentence of its own, where the header has a phrase after @return.
        sentence("${returned}" ${name}_return)
      endif()
    elseif(NOT member MATCHES "^<memberdef kind=\"enum\"" AND NOT name IN_LIST ${prefix}_others)
      # An enumeration is described at its typedef, of the same name.
      list(APPEND ${prefix}_others ${name})
      inner("${member}" detaileddescription detail)
      to_troff("${detail}" ".IP" ${name}_description)
    endif()
    take("${members}" memberdef member members)
  endwhile()
endmacro()

# The prototype of a function for a SYNOPSIS, bold with its parameters' names in italics, broken
# before a parameter that would pass the 78th column.
function(prototype name out)
  set(head "${${name}_type} ${name}(")
  string(REPLACE "* " "*" head "${head}")
  string(LENGTH "${head}" indent)
  string(REPEAT " " ${indent} margin)
  escape("${head}" line)
  set(line "\\fB${line}")
  set(width ${indent})
  set(text "")
  list(LENGTH ${name}_params count)
  set(index 0)
  foreach(param IN LISTS ${name}_params)
    math(EXPR index "${index} + 1")
    string(REGEX MATCH "^([^|]*)\\|(.*)$" param "${param}")
    set(ptype "${CMAKE_MATCH_1}")
    set(pname "${CMAKE_MATCH_2}")
    # A blank between type and name, but not after a pointer's star.
    set(blank " ")
    if(pname STREQUAL "" OR ptype MATCHES "\\*$")
      set(blank "")
    endif()
    set(tail ",")
    if(index EQUAL count)
      set(tail ");")
    endif()
    string(LENGTH "${ptype}${blank}${pname}${tail} " length)
    if(index GREATER 1)
      math(EXPR next "${width} + ${length}")
      if(next GREATER 78)
        string(APPEND text "${line}\\fR\n")
        set(line "\\fB${margin}")
        set(width ${indent})
      else()
        string(APPEND line " ")
      endif()
    endif()
    escape("${ptype}" etype)
    if(pname STREQUAL "")
      string(APPEND line "${etype}${tail}")
    else()
      string(APPEND line "${etype}${blank}\\fI${pname}\\fB${tail}")
    endif()
    math(EXPR width "${width} + ${length}")
  endforeach()
  if(count EQUAL 0)
    string(APPEND line "void);")
  endif()
  set(${out} "${text}${line}\\fR\n" PARENT_SCOPE)
endfunction()

# ".BR a (3),\n.BR b (3)\n" for the pages named, each "name(section)".
function(see_also pages out)
  escape("${pages}" pages)
  list(TRANSFORM pages REPLACE "^(.*)\\(([0-9])\\)$" ".BR \\1 (\\2)")
  list(JOIN pages ",\n" text)
  set(${out} "${text}\n" PARENT_SCOPE)
endfunction()

# The codes of ZR_ERROR_MAP as a table of codes and names, with a row for the title of each group
# (the comment above it in the list).
function(code_table out)
  file(READ "${HEADER}" header)
  string(REGEX MATCH "#define ZR_ERROR_MAP\\(X\\)([^\n]*\\\\\n)*[^\n]*" map "${header}")
  string(REGEX MATCHALL "/\\* [^*]+ \\*/|X\\([A-Za-z0-9_]+, *0x[0-9A-Fa-f]+\\)" items "${map}")
  set(rows "")
  set(seen 0)
  foreach(item IN LISTS items)
    if(item MATCHES "^X\\(([A-Za-z0-9_]+), *(0x[0-9A-Fa-f]+)\\)$")
      string(APPEND rows "${CMAKE_MATCH_2}\t${CMAKE_MATCH_1}\n")
      math(EXPR seen "${seen} + 1")
    elseif(item MATCHES "^/\\* (.*) \\*/$")
      string(APPEND rows ".T&\nlb s\nl l.\n${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  if(seen EQUAL 0)
    message(FATAL_ERROR "no codes found in ZR_ERROR_MAP of ${HEADER}")
  endif()
  escape("${rows}" rows)
  set(${out} ".TS\nlb lb.\nCode\tName\n_\n${rows}.TE\n" PARENT_SCOPE)
  set(code_count ${seen} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${OUTPUT}")
file(MAKE_DIRECTORY "${OUTPUT}")

file(GLOB groups "${XML}/group__*.xml")
list(SORT groups)
set(families "")
foreach(group_file IN LISTS groups)
  file(READ "${group_file}" xml)
  inner("${xml}" compoundname family)
  inner("${xml}" title title)
  plain("${title}" title)
  string(TOLOWER "${title}" lower_title)
  list(APPEND families ${family})
  set(${family}_title "${lower_title}")

  # The group's own description follows its members.
  string(FIND "${xml}" "</sectiondef>" last REVERSE)
  string(SUBSTRING "${xml}" ${last} -1 tail)
  inner("${tail}" detaileddescription detail)
  to_troff("${detail}" ".PP" family_description)

  read_members("${xml}" group)
  list(TRANSFORM group_functions APPEND "(3)" OUTPUT_VARIABLE pages)

  # A page for each function.
  foreach(function IN LISTS group_functions)
    prototype(${function} synopsis)
    set(related ${pages})
    list(REMOVE_ITEM related "${function}(3)")
    list(APPEND related "${family}(3)" "zrapputil(3)" "zrstatus(1)")
    see_also("${related}" related)
    set(returns "")
    if(NOT ${function}_return STREQUAL "")
      set(returns ".SH RETURN VALUE\n${${function}_return}\n")
    elseif(NOT ${function}_errors STREQUAL "")
      set(returns ".SH RETURN VALUE\n${${function}_success}")
      if(NOT ${function}_success STREQUAL "")
        string(APPEND returns ".PP\nOtherwise, one of the codes under ERRORS.\n")
      else()
        string(APPEND returns "One of the codes under ERRORS.\n")
      endif()
      string(APPEND returns ".SH ERRORS\n${${function}_errors}")
    endif()
    file(WRITE "${OUTPUT}/${function}.3"
         ".TH ${function} 3 ${date} ${footer}\n${no_hyphens}"
         ".SH NAME\n${function} \\- ${${function}_brief}\n"
         ".SH SYNOPSIS\n.nf\n.B #include <zrapputil.h>\n.PP\n${synopsis}.fi\n${link_line}"
         ".SH DESCRIPTION\n${${function}_description}\n"
         "${returns}"
         ".SH SEE ALSO\n${related}")
  endforeach()

  # The family's page: its functions and its other definitions.
  set(synopsis "")
  set(listing "")
  foreach(function IN LISTS group_functions)
    prototype(${function} prototype)
    string(APPEND synopsis ".PP\n${prototype}")
    string(APPEND listing ".TP\n.BR ${function} (3)\n${${function}_brief}\n")
  endforeach()
  set(definitions "")
  foreach(name IN LISTS group_others)
    escape("${name}" shown)
    string(APPEND definitions ".TP\n.B ${shown}\n${${name}_description}\n")
  endforeach()
  set(body "")
  if(NOT listing STREQUAL "")
    string(APPEND body ".SS Functions\n${listing}")
  endif()
  if(NOT definitions STREQUAL "")
    string(APPEND body ".SS Definitions\n${definitions}")
  endif()
  set(preprocessors "")
  if(xml MATCHES "<name>ZR_ERROR_MAP</name>")
    code_table(table)
    set(preprocessors "'\\\" t\n")
    string(APPEND body ".SH STATUS CODES\nThe ${code_count} named codes of\n"
                       ".BR ZR_ERROR_MAP ,\nin ascending order:\n.PP\n${table}")
  endif()
  set(link "")
  if(NOT group_functions STREQUAL "")
    set(link "${link_line}")
  endif()
  list(APPEND pages "zrapputil(3)" "zrstatus(1)")
  see_also("${pages}" related)
  escape("${family}" shown_family)
  file(WRITE "${OUTPUT}/${family}.3"
       "${preprocessors}.TH ${family} 3 ${date} ${footer}\n${no_hyphens}"
       ".SH NAME\n${shown_family} \\- libzrapputil: ${lower_title}\n"
       ".SH SYNOPSIS\n.nf\n.B #include <zrapputil.h>\n${synopsis}.fi\n${link}"
       ".SH DESCRIPTION\n${family_description}\n${body}"
       ".SH SEE ALSO\n${related}")
endforeach()

# The overview: the header's own description and the families.
file(READ "${XML}/zrapputil_8h.xml" xml)
string(FIND "${xml}" "</sectiondef>" last REVERSE)
string(SUBSTRING "${xml}" ${last} -1 tail)
inner("${tail}" detaileddescription detail)
to_troff("${detail}" ".PP" overview)
set(listing "")
set(pages "")
foreach(family IN LISTS families)
  escape("${family}" shown)
  string(APPEND listing ".TP\n.BR ${shown} (3)\n${${family}_title}\n")
  list(APPEND pages "${family}(3)")
endforeach()
list(APPEND pages "zrstatus(1)")
see_also("${pages}" related)

# Its example is the one the HTML reference opens with, the first C block of the overview.
file(READ "${MAINPAGE}" mainpage)
if(NOT mainpage MATCHES "```c\n(.*)")
  message(FATAL_ERROR "${MAINPAGE} has no C example")
endif()
string(FIND "${CMAKE_MATCH_1}" "\n```" end)
string(SUBSTRING "${CMAKE_MATCH_1}" 0 ${end} example)
escape("${example}" example)
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" example "${example}")
file(WRITE "${OUTPUT}/zrapputil.3"
     ".TH zrapputil 3 ${date} ${footer}\n${no_hyphens}"
     ".SH NAME\nzrapputil \\- utilities for the command\\-line test programs "
     "of the device platform\n"
     ".SH SYNOPSIS\n.nf\n.B #include <zrapputil.h>\n.fi\n${link_line}"
     ".SH DESCRIPTION\n${overview}\n.PP\nThe functions come in families, each with a page:\n"
     "${listing}"
     ".PP\nC++ programs may also include\n.IR zrapputil.hpp ,\n"
     "a header-only layer of owning types and ranges over these functions,\n"
     "described in the HTML reference,\n.IR ${HTML}/index.html .\n"
     ".SH EXAMPLES\nA test program's command line, with one option that takes a number:\n"
     ".PP\n.in +4n\n.nf\n${example}\n.fi\n.in\n"
     ".SH SEE ALSO\n${related}")
