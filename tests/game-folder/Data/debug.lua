-- The program calls many more script functions than this small game needs; the ones it does not
-- define do nothing.
setmetatable(_G, { __index = function(_, name)
    if type(name) == "string" and name:sub(1, 3) ~= "MF_" then return function() end end
end })
