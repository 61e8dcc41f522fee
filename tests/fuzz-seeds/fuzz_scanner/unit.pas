{ A small unit }
procedure Hello(name: string);
begin
  (* greet *) writeln('Hello ', name);
end;
function Twice(n: integer): integer;
begin Twice := n * 2 end;
